// A field made elsewhere (a new field of the generator) loads from its bytes as
// a file loads through "&Lataa...": the same objects and settings, one step.
#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "editor/FieldFile.h"

namespace kiemurala {
namespace {

class LoadBytes : public testing::EditorFixture {};

TEST_F(LoadBytes, GivesWhatLoadingTheSameFileGives) {
    const std::string text = testing::fieldFileText(
        {{{5, 3}, "2"}, {{6, 3}, "3"}, {{7, 3}, "4"}, {{8, 3}, "7"}, {{9, 3}, "8"}}, "17", "150");
    loadText(text, "kentta.kmu");
    const auto fromFile = objects();
    const std::string winFromFile = files.winLengthText, intervalFromFile = files.tickIntervalText;

    Game other{port};
    other.FormCreate();
    testing::FakeEditorPort otherFiles;
    Editor otherEditor{other, port, otherFiles};
    otherEditor.loadFieldBytes(text);
    EXPECT_EQ(testing::snapshot(other.field()), fromFile);
    EXPECT_EQ(otherFiles.winLengthText, winFromFile);
    EXPECT_EQ(otherFiles.tickIntervalText, intervalFromFile);
    EXPECT_EQ(FieldFile::write(other.field(), 17, 150), FieldFile::write(field(), 17, 150));
}

TEST_F(LoadBytes, IsOneStepThatUndoTakesBackWhole) {
    editor.FormMouseDown(115, 215, PaletteKind::Candy);
    files.winLengthText = "25";
    files.tickIntervalText = "90";
    const auto before = objects();

    editor.loadFieldBytes(testing::fieldFileText({{{20, 20}, "2"}, {{21, 20}, "7"}}, "12", "240"));
    const auto loaded = objects();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(files.winLengthText, "12");
    EXPECT_EQ(files.tickIntervalText, "240");

    editor.undo();
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(files.winLengthText, "25");
    EXPECT_EQ(files.tickIntervalText, "90");
    editor.redo();
    EXPECT_EQ(objects(), loaded);
    EXPECT_EQ(files.winLengthText, "12");
    // Two steps in all: the candy and the load.
    editor.undo();
    editor.undo();
    EXPECT_TRUE(objects().empty());
    EXPECT_FALSE(editor.canUndo());
}

}  // namespace
}  // namespace kiemurala
