#include "app/CheckCommand.h"

#include <cstdio>
#include <memory>

#include "editor/Editor.h"
#include "editor/FieldCheck.h"
#include "media/FieldFiles.h"
#include "media/SpriteFiles.h"
#include "model/Direction.h"
#include "model/Kind.h"
#include "play/HandlerError.h"
#include "play/QuietGamePort.h"

namespace {

// The window's side of one load, with no window: the open dialog answers with
// the file, the spin boxes are two texts, and sprites are pictures never drawn.
class HeadlessLoad : public kiemurala::QuietGamePort, public kiemurala::EditorPort {
public:
    explicit HeadlessLoad(const QString& file) : file_(file.toStdString()) {}

    std::string winLengthText = "19";
    std::string intervalText = "200";

    // GamePort: a load asks only for sprites.
    kiemurala::SpriteResult readSprite(kiemurala::Sprite) override {
        static const kiemurala::PicturePtr unseen = std::make_shared<kiemurala::Picture>();
        return {unseen, {}};
    }

    // EditorPort
    bool askClear() override { return false; }
    std::optional<std::string> chooseSaveFile() override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile() override { return file_; }
    std::string writeFile(const std::string&, const std::string&) override { return "Cannot create file"; }
    std::string readFile(const std::string& path, const kiemurala::ChunkReader& take) override {
        // As the window reads a field file.
        return kiemurala::readFieldFile(QString::fromStdString(path), take);
    }
    std::string settingText(kiemurala::Setting setting) override { return text(setting); }
    void setSettingValue(kiemurala::Setting setting, std::int32_t value) override {
        text(setting) = std::to_string(value);
    }

private:
    std::string& text(kiemurala::Setting setting) {
        return setting == kiemurala::Setting::WinLength ? winLengthText : intervalText;
    }
    std::string file_;
};

// The worm a new game lays: "Pala1" at column 4, row 2, and two segments left of it.
void layNewGamesWorm(kiemurala::Field& field) {
    const kiemurala::Point cells[] = {{40, 20}, {30, 20}, {20, 20}};
    for (int k = 0; k < 3; ++k) {
        const kiemurala::ObjectId id = field.create();
        field.setTag(id, kiemurala::Kind::Segment);
        field.setAutoSize(id);
        field.setPosition(id, cells[k]);
        field.setName(id, "Pala" + std::to_string(k + 1));
    }
}

QString cellsText(const std::vector<kiemurala::CheckCell>& cells) {
    QString text;
    for (const kiemurala::CheckCell& cell : cells) text += QStringLiteral(" (%1, %2)").arg(cell.column).arg(cell.row);
    return text;
}

}  // namespace

int runFieldCheck(const QStringList& files, QTextStream& out, QTextStream& err) {
    if (files.isEmpty()) {
        err << QString::fromUtf8("kiemurala --check: anna vähintään yksi kenttätiedosto.") << Qt::endl;
        return 2;
    }
    bool unreadable = false;
    bool unwinnable = false;
    for (const QString& name : files) {
        HeadlessLoad port(name);
        kiemurala::Game game(port);
        game.FormCreate();
        layNewGamesWorm(game.field());
        kiemurala::Editor editor(game, port, port);
        try {
            editor.load();
        } catch (const kiemurala::HandlerError& error) {
            err << name << ": " << QString::fromStdString(kiemurala::errorBoxText(error.what())) << Qt::endl;
            unreadable = true;
            continue;
        }
        const kiemurala::FieldCheckResult result =
            kiemurala::checkField(game.field(), game.state().Suunta, port.winLengthText, port.intervalText);
        unwinnable = unwinnable || !result.canBeWon();
        out << name << ": " << QString::fromStdString(kiemurala::verdictText(result)) << '\n';
        for (const kiemurala::Finding& finding : result.findings) {
            out << "  "
                << (finding.severity == kiemurala::Severity::CannotBeWon ? QStringLiteral("EI VOI VOITTAA: ")
                                                                         : QStringLiteral("varoitus: "))
                << QString::fromStdString(finding.text) << cellsText(finding.cells) << '\n';
        }
        out.flush();
    }
    return unreadable ? 2 : unwinnable ? 1 : 0;
}
