/*
 * Checks the shipped sample files in two ways. The starting level's file must equal, character for
 * character, what FieldFile::write makes of a freshly built starting field, so a change to the
 * level or to the format means saving the file anew. The parameterized suite then opens the listed
 * samples through the editor's own button, over a game that already holds the starting field, and
 * looks at the errors, the settings' texts and the objects that result.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "editor/Editor.h"
#include "editor/FieldFile.h"
#include "model/Kind.h"
#include "model/StartingField.h"
#include "support/FakeEditorPort.h"
#include "support/FakePort.h"
#include "support/LibraryFiles.h"

namespace kiemurala {
namespace {

// The starting level ships as a field file, so it can be loaded again after play.
TEST(SampleFields, TheStartingLevelIsExactlyWhatSavingTheStartingFieldWrites) {
    testing::FakePort port;
    Game game(port);
    createStartingField(game.field());
    EXPECT_EQ(testing::libraryFile("esimerkki-alkukentta.kmu"), FieldFile::write(game.field(), 19, 200));
}

struct Sample {
    const char* name;
    std::int32_t winLength;
    std::int32_t tickInterval;
};

class SampleFieldLoads : public ::testing::TestWithParam<Sample> {};

// Every sample loads without an error, with only kinds the palette places,
// nothing on the starting worm's cells, and its settings.
TEST_P(SampleFieldLoads, WithoutErrorsAndWithItsSettings) {
    const Sample sample = GetParam();
    testing::FakePort port;
    testing::FakeEditorPort files;
    Game game(port);
    game.FormCreate();
    createStartingField(game.field());
    Editor editor(game, port, files);
    // The sample is read from the library and put under one fixed name in the fake's memory, so
    // the dialog's answer below is the same for both samples.
    files.files["sample.kmu"] = testing::libraryFile(sample.name);
    files.openAnswers.push_back("sample.kmu");
    editor.Button4Click();

    EXPECT_TRUE(port.errors.empty()) << (port.errors.empty() ? "" : port.errors.front());
    EXPECT_EQ(files.winLengthText, std::to_string(sample.winLength));
    EXPECT_EQ(files.tickIntervalText, std::to_string(sample.tickInterval));
    std::size_t placed = 0;
    game.field().forEach([&](const ObjectView& object) {
        // Worm segments are neither counted nor checked, since they are no palette kind and lie on
        // the very cells tested below.
        if (object.Tag == Kind::Segment) return;
        ++placed;
        EXPECT_TRUE(object.Tag == Kind::Apple || object.Tag == Kind::Block || object.Tag == Kind::Brick ||
                    object.Tag == Kind::Man || object.Tag == Kind::Candy)
            << "kind " << object.Tag << " at " << object.Left << "," << object.Top;
        // These are the cells of columns 2 to 4 in row 2: Left 20, 30 and 40 with Top 20.
        EXPECT_FALSE(object.Top == 20 && object.Left >= 20 && object.Left <= 40) << "on the worm's cells";
    });
    // Without this, a load that left the field bare would pass, as the checks inside the loop
    // would never run.
    EXPECT_GT(placed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFieldLoads,
                         ::testing::Values(Sample{"esimerkki-alkukentta.kmu", 19, 200},
                                           Sample{"esimerkki-puutarha.kmu", 40, 150}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so "esimerkki-puutarha.kmu" loses its ending and
                             // becomes "esimerkki_puutarha".
                             std::string name = info.param.name;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace kiemurala
