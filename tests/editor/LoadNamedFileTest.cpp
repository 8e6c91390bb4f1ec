#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "model/Kind.h"
#include "model/StartingField.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using testing::fieldFileText;

// A game with its editor on the starting field, the files it can read, and one transcript.
struct GameWithFiles {
    testing::SpriteWatchingPort port;
    Game game{port};
    testing::FakeEditorPort files;
    Editor editor{game, port, files};

    explicit GameWithFiles(const std::optional<std::string>& bytes) {
        game.FormCreate();
        files.log = &port.calls;
        createStartingField(game.field());
        if (bytes) files.files["named.kmu"] = *bytes;
    }
};

struct NamedFileCase {
    const char* what;
    std::optional<std::string> bytes;  // none: the file does not exist
    std::optional<std::string> error;  // the error box's message, if any
};

// A file named on the command line or dropped on the window loads exactly as
// the same file chosen in the load dialog: the same calls in the same order
// (without the dialog), the same field, the same settings, the same error box.
TEST(LoadingANamedFile, DoesWhatTheLoadCommandDoesAfterItsDialog) {
    const std::vector<NamedFileCase> cases{
        {"a field", fieldFileText({{{5, 5}, "7"}, {{6, 6}, "2"}, {{2, 2}, "1"}, {{9, 3}, "x"}}, "30", "150"), {}},
        {"a missing file", std::nullopt, "Cannot open file named.kmu"},
        {"a bad win length", fieldFileText({{{5, 5}, "7"}}, "kolme", "150"), "'kolme' is not a valid integer value"},
        {"a bad interval", fieldFileText({{{5, 5}, "7"}}, "25", ""), "'' is not a valid integer value"},
        {"too short", std::string("2\r\n3\r\n"), "'' is not a valid integer value"},
    };
    for (const NamedFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameWithFiles named(c.bytes);
        const auto before = testing::snapshot(named.game.field());
        named.port.calls.clear();
        named.editor.loadFieldFile("named.kmu");

        GameWithFiles chosen(c.bytes);
        chosen.port.calls.clear();
        chosen.files.openAnswers.push_back("named.kmu");
        chosen.editor.Button4Click();

        Calls expected{"chooseOpenFile"};
        expected.insert(expected.end(), named.port.calls.begin(), named.port.calls.end());
        EXPECT_EQ(chosen.port.calls, expected);
        EXPECT_EQ(testing::snapshot(named.game.field()), testing::snapshot(chosen.game.field()));
        EXPECT_EQ(named.files.winLengthText, chosen.files.winLengthText);
        EXPECT_EQ(named.files.tickIntervalText, chosen.files.tickIntervalText);
        ASSERT_FALSE(named.port.calls.empty());
        EXPECT_EQ(named.port.calls.front(), "readFile named.kmu");
        if (c.error) {
            EXPECT_EQ(named.port.calls.back(), "showError " + *c.error);
            // Each of these fails before the field is touched: it stays as it was.
            EXPECT_EQ(testing::snapshot(named.game.field()), before);
        } else {
            EXPECT_EQ(named.files.winLengthText, "30");
            EXPECT_EQ(named.files.tickIntervalText, "150");
            EXPECT_EQ(named.game.field().countOfKind(Kind::Man), 1u);
            EXPECT_EQ(named.game.field().countOfKind(Kind::Apple), 1u);
            for (const std::string& call : named.port.calls) EXPECT_NE(call.rfind("showError", 0), 0u) << call;
        }
    }
}

}  // namespace
}  // namespace kiemurala
