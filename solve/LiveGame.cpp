/*
 * Copies a running game into a plain value, rebuilds a game from it and plays a route on that in
 * simulated time. captureLive makes the copy, and the RebuiltGame constructor fills a new field
 * from it. playFromSnapshot then alternates typed keys with movement ticks, while
 * toNextMovementTick fits the due fireball ticks in between. The two timers share one time line
 * that starts at the snapshot, and a win or death noted through the port stops the play.
 */
#include "solve/LiveGame.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "model/Kind.h"
#include "solve/Replay.h"

namespace kiemurala {

namespace {

// Pictures of one size; what they show does not matter to the rules.
PicturePtr blankPicture(int width, int height) {
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgb{255, 255, 255});
    return picture;
}

// "Pala" followed by a number from 1 on; 0 for any other name.
std::size_t segmentNumberOf(const std::string& name) {
    // A leading zero is refused because the name is later rebuilt from the number: Pala07 would
    // come back as Pala7.
    if (name.size() < 5 || name.compare(0, 4, "Pala") != 0 || name[4] == '0') return 0;
    std::size_t number = 0;
    for (std::size_t i = 4; i < name.size(); ++i) {
        // The bound is checked before each multiplication, so a long run of digits returns 0
        // instead of overflowing.
        if (name[i] < '0' || name[i] > '9' || number > 1'000'000) return 0;
        number = number * 10 + static_cast<std::size_t>(name[i] - '0');
    }
    return number;
}

}  // namespace

LiveSnapshot captureLive(const Game& game, std::uint32_t intervalMs, Microseconds untilMovement,
                         Microseconds untilFireball) {
    LiveSnapshot snapshot;
    snapshot.objects.reserve(game.field().size());
    game.field().forEach([&](const ObjectView& object) {
        if (object.Tag == Kind::None) return;
        snapshot.objects.push_back({object.Tag, {object.Left, object.Top}, object.Width, object.Height,
                                    std::string(object.Name), object.Visible, std::string(object.HelpKeyword)});
    });
    snapshot.state = game.state();
    snapshot.intervalMs = intervalMs;
    snapshot.untilMovement = untilMovement;
    snapshot.untilFireball = untilFireball;
    return snapshot;
}

RebuiltGame::RebuiltGame(const LiveSnapshot& snapshot)
    : interval_(static_cast<Microseconds>(snapshot.intervalMs) * 1000),
      nextMovement_(std::max<Microseconds>(snapshot.untilMovement, 0)),
      nextFireball_(std::max<Microseconds>(snapshot.untilFireball, 0)) {
    Field& field = game_.field();
    // Objects of equal size share one picture, so a field full of equal cells allocates few of
    // them.
    std::map<std::pair<int, int>, PicturePtr> pictures;
    // Segments are named last, head first, so that each joins the chain in its place.
    std::vector<std::pair<std::size_t, ObjectId>> segments;
    std::vector<std::pair<ObjectId, const std::string*>> others;
    try {
        for (const LiveObject& object : snapshot.objects) {
            const ObjectId id = field.create();
            if (object.width > 0 && object.height > 0) {
                PicturePtr& picture = pictures[{object.width, object.height}];
                if (!picture) picture = blankPicture(object.width, object.height);
                field.setPicture(id, picture);
                field.setAutoSize(id);
            }
            field.setTag(id, object.tag);
            field.setPosition(id, object.at);
            field.setVisible(id, object.visible);
            field.setHelpKeyword(id, object.helpKeyword);
            if (object.name.empty()) continue;
            if (const std::size_t number = segmentNumberOf(object.name); number != 0 && object.tag == Kind::Segment)
                segments.emplace_back(number, id);
            else
                others.emplace_back(id, &object.name);
        }
        // Sorts by number, not by text, so Pala10 comes after Pala2.
        std::sort(segments.begin(), segments.end());
        for (const auto& [number, id] : segments) field.setName(id, "Pala" + std::to_string(number));
        for (const auto& [id, name] : others) field.setName(id, *name);
    } catch (const std::exception&) {
        // The field may be only partly filled here, so callers must check built() before they
        // play.
        built_ = false;
    }
    game_.state() = snapshot.state;
}

SpriteResult RebuiltGame::readSprite(Sprite) {
    static const PicturePtr picture = blankPicture(10, 10);
    return {picture, {}};
}

// A key can end the game, so the rest of the string is dropped from that point on.
void RebuiltGame::type(std::string_view keys) {
    for (const char key : keys) {
        if (ended()) return;
        game_.FormKeyPress(key);
    }
}

void RebuiltGame::toNextMovementTick() {
    if (ended() || interval_ <= 0) return;
    const Field& field = game_.field();
    while (nextFireball_ < nextMovement_) {
        // The skip lands on the first fireball tick not before the move. With the fireball due at
        // 100 ms, the move at 450 and a period of 300, the gap of 350 rounds up to 600 and the
        // next tick is at 700.
        if (field.countOfKind(Kind::Fireball) == 0 && field.countOfKind(Kind::Explosion) == 0) {
            // Nothing flies and nothing burns: the ticks up to the next move change nothing.
            nextFireball_ += (nextMovement_ - nextFireball_ + FireballPeriod - 1) / FireballPeriod * FireballPeriod;
            break;
        }
        game_.TuliPalloTimerTimer();
        nextFireball_ += FireballPeriod;
        // A fireball tick that ends the game leaves the movement tick unplayed and uncounted.
        if (ended()) return;
    }
    now_ = nextMovement_;
    lastMovement_ = now_;
    game_.Timer1Timer();
    ++ticks_;
    nextMovement_ += interval_;
}

LivePlay playFromSnapshot(const LiveSnapshot& snapshot, const Route& route, std::int64_t tickLimit) {
    LivePlay play;
    RebuiltGame rebuilt(snapshot);
    // With an interval of 0 toNextMovementTick returns without counting a tick, so the loop below
    // could wait for its limit forever.
    if (!rebuilt.built() || snapshot.intervalMs == 0) return play;
    if (tickLimit < 0) tickLimit = (route.empty() ? 0 : route.steps.back().tick) + ReplayTicksAfterLastKey;
    std::size_t nextStep = 0;
    // Runs once per tick count and types at most one step. Steps must therefore rise in tick: a
    // second step for the same tick would be passed over as stale on the next call.
    auto typeKeys = [&] {
        while (nextStep < route.steps.size() && route.steps[nextStep].tick < rebuilt.ticks()) ++nextStep;
        if (nextStep == route.steps.size() || route.steps[nextStep].tick != rebuilt.ticks()) return;
        rebuilt.type(route.steps[nextStep].keys);
        ++nextStep;
    };
    // Keys for tick 0 go in before any timer runs.
    typeKeys();
    while (!rebuilt.ended() && rebuilt.ticks() < tickLimit) {
        rebuilt.toNextMovementTick();
        const Field& field = rebuilt.game().field();
        // The tick that ends the game still records a head, as long as the chain has a segment
        // left.
        if (field.chainLength() > 0) play.heads.push_back(field.chainPosition(1));
        if (!rebuilt.ended()) typeKeys();
    }
    play.tick = rebuilt.ticks();
    // A win is tested first, so it takes precedence if a death was noted too; with neither, the
    // play stays NotEnded.
    if (rebuilt.won()) {
        play.end = LivePlay::End::Won;
    } else if (rebuilt.death()) {
        play.end = LivePlay::End::Died;
        play.message = *rebuilt.death();
    }
    return play;
}

}  // namespace kiemurala
