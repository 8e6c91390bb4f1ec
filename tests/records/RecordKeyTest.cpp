// The key under which a field's games are kept: the SHA-256 of the field file
// that a save would write, so a copied or renamed file keeps its records.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "editor/FieldFile.h"
#include "model/Kind.h"
#include "model/StartingField.h"
#include "records/RecordKey.h"

namespace kiemurala {
namespace {

std::string sampleFile(const char* name) {
    QFile file(QStringLiteral(KIEMURALA_SOURCE_DIR "/assets/tallennukset/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

TEST(RecordKey, IsTheSha256OfTheBytesInLowercaseHex) {
    EXPECT_EQ(recordKey("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(recordKey(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(RecordKey, OfAFieldIsTheKeyOfTheFileASaveWouldWrite) {
    Field field;
    createStartingField(field);
    const std::string key = recordKey(field, 19, 200);
    EXPECT_EQ(key, recordKey(FieldFile::write(field, 19, 200)));
    // The starting field saved as it is, whatever the file is called.
    EXPECT_EQ(key, recordKey(sampleFile("esimerkki-alkukentta.kmu")));
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;

    // The settings and every object are part of the field.
    EXPECT_NE(recordKey(field, 20, 200), key);
    EXPECT_NE(recordKey(field, 19, 199), key);
    const ObjectId apple = field.create();
    field.setTag(apple, Kind::Apple);
    field.setPosition(apple, {500, 300});
    const std::string withApple = recordKey(field, 19, 200);
    EXPECT_NE(withApple, key);
    field.setPosition(apple, {510, 300});
    EXPECT_NE(recordKey(field, 19, 200), withApple);
    field.remove(apple);
    EXPECT_EQ(recordKey(field, 19, 200), key);
}

}  // namespace
}  // namespace kiemurala
