/*
 * Checks that the editor's clear button asks first and, on yes, removes everything but the worm's
 * segments. A test sets the answer in files.clearAnswers, calls Button2Click() and compares
 * snapshots from objects() and the calls logged by the port. The second fixture also hooks
 * whileBoxOpen, which runs fireball ticks between question and answer, so the removal has to deal
 * with the field as it is when the answer comes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "model/Kind.h"
#include "model/StartingField.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using testing::ObjectState;
using testing::place;
using testing::placeFireball;

// The starting level plus one of every kind that play leaves behind.
class Clearing : public testing::EditorFixture {
protected:
    // Six objects join the starting level here, which gives the 64 + 6 checked below. The log is
    // emptied last, so tests see just the calls that clearing makes.
    void SetUp() override {
        EditorFixture::SetUp();
        createStartingField(field());
        placeFireball(field(), {500, 300}, "ylös");
        place(field(), Kind::Explosion, {510, 300});
        const ObjectId spent = place(field(), Kind::SpentFireball, {520, 300});
        field().setVisible(spent, false);
        editor.FormMouseDown(535, 305, PaletteKind::None);  // a kind-0 object
        editor.FormMouseDown(545, 305, PaletteKind::Man);
        // A fireball in flight over the worm's tail.
        placeFireball(field(), {20, 20}, "alas");
        port.calls.clear();
    }

    // Keeps the order and the full state of the segments, so comparing with the field after
    // clearing also shows a moved, changed or reordered segment.
    std::vector<ObjectState> segmentsOf(const std::vector<ObjectState>& all) {
        std::vector<ObjectState> segments;
        for (const ObjectState& s : all)
            if (s.tag == Kind::Segment) segments.push_back(s);
        return segments;
    }
};

TEST_F(Clearing, AnyAnswerButYesChangesNothing) {
    const auto before = objects();
    // One answer for two clicks: the second finds the list used up, which counts as no.
    files.clearAnswers = {false};
    editor.Button2Click();
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(port.calls, (Calls{"askClear", "No"}));

    // Closing the box answers the same.
    port.calls.clear();
    editor.Button2Click();
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(port.calls, (Calls{"askClear", "No"}));
}

TEST_F(Clearing, YesLeavesExactlyTheWormSegments) {
    const auto before = objects();
    ASSERT_EQ(before.size(), 64u + 6u);
    files.clearAnswers = {true};
    editor.Button2Click();

    const auto after = objects();
    EXPECT_EQ(after, segmentsOf(before));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(field().head(), after[0].id);
    EXPECT_EQ(field().chainLength(), 3u);
    EXPECT_EQ(port.calls, (Calls{"askClear", "Yes"}));
    EXPECT_EQ(game.state().Pituus, 3);

    // Every cell but the worm's is free for placing again, the shattered brick's and the kind-0 object's too.
    port.calls.clear();
    // The clicks land two pixels into each cell, so (520, 302) must give an object at (520, 300).
    // One object per cell shows that nothing of the old level still occupies it.
    for (const Point cell : {Point{520, 300}, Point{530, 300}, Point{130, 80}, Point{500, 300}}) {
        editor.FormMouseDown(cell.x, cell.y + 2, PaletteKind::Block);
        ASSERT_EQ(objectsAt(cell).size(), 1u);
        EXPECT_EQ(objectsAt(cell)[0].tag, Kind::Block);
    }
    // (21, 21) lies in the cell of the worm's tail. The fireball there was cleared, so a count of
    // one is the segment alone and the block was refused.
    editor.FormMouseDown(21, 21, PaletteKind::Block);
    EXPECT_EQ(objectsAt({20, 20}).size(), 1u) << "the worm's cell stays taken";
}

TEST_F(Clearing, ClearingAnEmptyOrWormOnlyFieldIsHarmless) {
    files.clearAnswers = {true, true};
    editor.Button2Click();
    const auto wormOnly = objects();
    editor.Button2Click();
    EXPECT_EQ(objects(), wormOnly);
    EXPECT_EQ(port.calls, (Calls{"askClear", "Yes", "askClear", "Yes"}));
}

// While the question is open the fireball tick goes on: fireballs move, burst,
// shatter bricks and leave the field. The removal takes what is there when "&Yes" comes.
class ClearingWhileFireballsFly : public testing::EditorFixture {
protected:
    ObjectId shatterer = 0, leaver = 0, burster = 0, brick = 0, block = 0, oldExplosion = 0;

    void SetUp() override {
        EditorFixture::SetUp();
        testing::layWorm(field(), {{40, 20}, {30, 20}, {20, 20}});
        // Each fireball stands one step of 10 from its fate: the brick at 110, the field's edge
        // beyond column 66 at 660, the block at 200. One tick is enough for all three.
        shatterer = placeFireball(field(), {100, 100}, "oikealle");
        brick = place(field(), Kind::Brick, {110, 100});
        leaver = placeFireball(field(), {660, 50}, "oikealle");
        burster = placeFireball(field(), {190, 200}, "oikealle");
        block = place(field(), Kind::Block, {200, 200});
        oldExplosion = place(field(), Kind::Explosion, {300, 300});
        port.calls.clear();
    }

    // Checks, inside the box, that the tick did its work.
    void expectTheTickRan() {
        EXPECT_FALSE(field().contains(leaver));
        EXPECT_FALSE(field().contains(oldExplosion));
        // Hitting a brick hides the fireball as spent and turns the brick into the explosion;
        // hitting a block turns the fireball itself into the explosion at the block's place and
        // leaves the block.
        EXPECT_EQ(field().tag(shatterer), Kind::SpentFireball);
        EXPECT_FALSE(field().view(shatterer).Visible);
        EXPECT_EQ(field().tag(brick), Kind::Explosion);
        EXPECT_EQ(field().tag(burster), Kind::Explosion);
        EXPECT_EQ(field().position(burster), (Point{200, 200}));
        EXPECT_EQ(field().tag(block), Kind::Block);
    }
};

TEST_F(ClearingWhileFireballsFly, YesRemovesWhatTheTickLeftBehind) {
    std::vector<ObjectState> whenAnswered;
    files.whileBoxOpen = [&] {
        game.TuliPalloTimerTimer();
        expectTheTickRan();
        whenAnswered = objects();
    };
    files.clearAnswers = {true};
    editor.Button2Click();

    // An empty snapshot would mean that the hook never ran and the test proved nothing.
    ASSERT_FALSE(whenAnswered.empty()) << "the box was open";
    const auto after = objects();
    ASSERT_EQ(after.size(), 3u);
    for (const ObjectState& s : after) EXPECT_EQ(s.tag, Kind::Segment);
    // The two reads are for the shattered brick and the burst fireball, and their place between
    // question and answer shows that the tick ran while the box was open.
    EXPECT_EQ(port.calls, (Calls{"askClear", "readSprite rajahdys10x10.bmp", "readSprite rajahdys10x10.bmp", "Yes"}));
    EXPECT_TRUE(port.errors.empty());
}

TEST_F(ClearingWhileFireballsFly, NoKeepsWhatTheTickMade) {
    std::vector<ObjectState> whenAnswered;
    files.whileBoxOpen = [&] {
        game.TuliPalloTimerTimer();
        whenAnswered = objects();
    };
    files.clearAnswers = {false};
    editor.Button2Click();
    EXPECT_EQ(objects(), whenAnswered);
    expectTheTickRan();
}

TEST_F(ClearingWhileFireballsFly, SeveralTicksWhileTheBoxIsOpenAreFine) {
    // Explosions vanish after one more tick and the spent fireball stays; clearing takes the rest.
    files.whileBoxOpen = [&] {
        for (int i = 0; i < 5; ++i) game.TuliPalloTimerTimer();
        EXPECT_EQ(field().countOfKind(Kind::Explosion), 0u);
        EXPECT_EQ(field().countOfKind(Kind::SpentFireball), 1u);
    };
    files.clearAnswers = {true};
    editor.Button2Click();
    EXPECT_EQ(field().size(), 3u);
    EXPECT_EQ(field().countOfKind(Kind::Segment), 3u);
}

}  // namespace
}  // namespace kiemurala
