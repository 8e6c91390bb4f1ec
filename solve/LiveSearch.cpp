#include "solve/LiveSearch.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "model/Direction.h"
#include "model/Kind.h"
#include "solve/Board.h"
#include "solve/RoutePlanner.h"
#include "solve/ShortestSearch.h"

namespace kiemurala {

namespace {

using Clock = std::chrono::steady_clock;

// More fire keys than this at once are not tried: an answer then claims no proof that nothing wins.
constexpr int MostFiresTried = 4;
// What the route planner may look at from each first move tried, before the
// searches that can also prove that nothing wins: a small beam, for the answer
// must come before the next tick asks again.
constexpr std::uint64_t PlannerWork = 200'000;
constexpr std::size_t PlannerBeam = 3;
constexpr std::size_t PlannerChoices = 4;

const LiveObject* segmentNamed(const LiveSnapshot& snapshot, std::int32_t number) {
    const std::string name = "Pala" + std::to_string(number);
    for (const LiveObject& object : snapshot.objects)
        if (object.tag == Kind::Segment && object.name == name) return &object;
    return nullptr;
}

// The turns a key can still make: none, and the two across the heading.
std::vector<std::string> turnsFrom(const GameState& state) {
    std::vector<std::string> turns{""};
    if (!state.VoiKaantya) return turns;
    if (state.Suunta == Direction::Right || state.Suunta == Direction::Left) {
        turns.push_back("8");
        turns.push_back("2");
    } else if (state.Suunta == Direction::Up || state.Suunta == Direction::Down) {
        turns.push_back("4");
        turns.push_back("6");
    }
    return turns;
}

// The fireballs in flight after a movement tick, oldest first, as the fast rules keep them.
std::optional<std::vector<fast::Fireball>> fireballsOf(const Game& game) {
    std::vector<fast::Fireball> balls;
    bool held = true;
    game.field().forEach([&](const ObjectView& object) {
        if (object.Tag != Kind::Fireball || !held) return;
        const std::string_view word = object.HelpKeyword;
        // Without a direction it never moves, lies outside the field and goes at the next fireball tick.
        if (!Direction::isWord(word)) return;
        const auto cell = fast::cellOfPoint({object.Left, object.Top});
        if (!cell || object.Width != CellSize || object.Height != CellSize) {
            held = false;
            return;
        }
        const std::uint8_t direction = word == Direction::Right  ? fast::Right
                                       : word == Direction::Left ? fast::Left
                                       : word == Direction::Up   ? fast::Up
                                                                 : fast::Down;
        balls.push_back({*cell, direction});
    });
    if (!held) return std::nullopt;
    return balls;
}

// The moment after the next movement tick, for the fast rules: the live
// phase's shots; at every other class nothing stands, so nothing there counts.
struct AfterFirst {
    std::optional<fast::Board> board;
    std::vector<fast::Fireball> fireballs;
    std::size_t live = 0;
    std::size_t classes = 1;

    fast::Moment moment(fast::ShotBook& book) const {
        fast::Moment moment = fast::momentAtStart(*board);
        if (board->brickCount() == 0) return moment;
        fast::Shots shots = book.entryCopy(book.entries(0).front());
        shots.fireballs = fireballs;
        const std::uint32_t liveEntry = book.numberOfEntry(shots);
        fast::Shots none;
        none.bricks.assign(shots.bricks.size(), 0);
        std::vector<std::uint32_t> entries(classes, book.numberOfEntry(none));
        entries[live] = liveEntry;
        if (std::all_of(entries.begin(), entries.end(), [&](std::uint32_t e) { return e == liveEntry; }))
            entries.resize(1);
        moment.shots = book.number(entries);
        return moment;
    }
};

Route prefixed(const std::string& firstKeys, const Route& rest) {
    Route whole;
    for (const char key : firstKeys) whole.add(0, key);
    for (const RouteStep& step : rest.steps)
        for (const char key : step.keys) whole.add(step.tick + 1, key);
    return whole;
}

// The game is won when the worm's length equals the win length, which the
// spin box does not bound. The worm never gets shorter, and it grows by what it
// is owed and what the food on the field gives: no win where the win length is
// out of that reach (and the searches below hold no worm longer than the win
// length, nor plan for more growth than there is).
bool winLengthWithinReach(const LiveSnapshot& snapshot) {
    std::int64_t most = std::int64_t{snapshot.state.Pituus} + std::max(snapshot.state.Kasvu, 0);
    for (const LiveObject& object : snapshot.objects)
        most += object.tag == Kind::Apple ? 1 : object.tag == Kind::Candy ? 3 : object.tag == Kind::Man ? 2 : 0;
    return snapshot.state.Pituus <= snapshot.state.VoittoPituus && snapshot.state.VoittoPituus <= most;
}

}  // namespace

int bricksAheadOfTail(const LiveSnapshot& snapshot) {
    const LiveObject* tail = segmentNamed(snapshot, snapshot.state.Pituus);
    const LiveObject* before = segmentNamed(snapshot, snapshot.state.Pituus - 1);
    if (!tail || !before) return 0;
    const Point away{tail->at.x - before->at.x, tail->at.y - before->at.y};
    if (std::abs(away.x) + std::abs(away.y) != CellSize) return 0;
    std::set<std::pair<int, int>> bricks, blocks;
    for (const LiveObject& object : snapshot.objects) {
        if (object.tag == Kind::Brick) bricks.insert({object.at.x, object.at.y});
        if (object.tag == Kind::Block) blocks.insert({object.at.x, object.at.y});
    }
    // The fireball lies beside the tail and is tested only after it has moved.
    int count = 0;
    for (Point at = tail->at + away + away; !isOutside(ReunaBounds, at.x, at.y, CellSize, CellSize); at = at + away) {
        if (bricks.count({at.x, at.y}) != 0)
            ++count;
        else if (blocks.count({at.x, at.y}) != 0)
            break;
    }
    return count;
}

LiveAnswer searchLive(const LiveSnapshot& snapshot, const LiveBudget& budget) {
    LiveAnswer answer;
    const Clock::time_point deadline = Clock::now() + budget.time;
    if (snapshot.intervalMs == 0 || snapshot.intervalMs > 0x7FFFFFFFu) return answer;
    if (budget.stop.stop_requested() || Clock::now() >= deadline) return answer;
    if (!winLengthWithinReach(snapshot)) {
        answer.verdict = LiveVerdict::CannotBeWon;
        return answer;
    }
    {
        RebuiltGame probe(snapshot);
        if (!probe.built() || probe.ended()) return answer;
    }

    const int aheadOfTail = snapshot.state.VoiKaantya ? bricksAheadOfTail(snapshot) : 0;
    bool unsure = aheadOfTail > MostFiresTried;
    const int mostFires = std::min(aheadOfTail, MostFiresTried);
    const TimerPattern pattern(snapshot.intervalMs);
    const Microseconds unit = static_cast<Microseconds>(FireballPeriod / static_cast<Microseconds>(pattern.classes()));

    auto winWith = [&](Route route) {
        const LivePlay play = playFromSnapshot(snapshot, route);
        if (play.end != LivePlay::End::Won) return false;
        answer.verdict = LiveVerdict::Winnable;
        answer.route = std::move(route);
        answer.ticks = play.tick;
        answer.heads = play.heads;
        return true;
    };

    enum class First { Died, Won, Unheld, Searchable };
    // The keys typed now, played on a real game up to the next movement tick.
    auto playFirst = [&](const std::string& keys, AfterFirst& after) {
        RebuiltGame game(snapshot);
        game.type(keys);
        game.toNextMovementTick();
        if (game.death()) return First::Died;
        if (game.won()) return First::Won;
        after.board = fast::Board::of(game.game(), true);
        const auto fireballs = fireballsOf(game.game());
        if (!after.board || !fireballs) return First::Unheld;
        after.fireballs = *fireballs;
        // The class of phase the fireball timer is in from this movement tick on.
        after.live = static_cast<std::size_t>(game.untilFireball() / unit) % pattern.classes();
        after.classes = pattern.classes();
        return First::Searchable;
    };

    // First the planner, after each turn that fires nothing: it finds a route
    // fast where the searches below drown in the many short ways, but proves nothing.
    for (const std::string& turn : turnsFrom(snapshot.state)) {
        if (budget.stop.stop_requested() || Clock::now() >= deadline) return answer;
        AfterFirst after;
        if (playFirst(turn, after) != First::Searchable) continue;
        fast::PlannerBudget planner;
        planner.work = PlannerWork;
        planner.beam = PlannerBeam;
        planner.choices = PlannerChoices;
        planner.stop = budget.stop;
        planner.deadline = deadline;
        const fast::PlannedRoute planned = fast::planRoute(*after.board, snapshot.intervalMs, planner,
                                                           [&](fast::ShotBook& book) { return after.moment(book); });
        answer.statesSeen += planned.work;
        if (planned.found && winWith(prefixed(turn, planned.route))) return answer;
    }

    for (int fires = 0; fires <= mostFires; ++fires)
        for (const std::string& turn : turnsFrom(snapshot.state)) {
            if (budget.stop.stop_requested() || Clock::now() >= deadline) return answer;
            const std::string keys = std::string(static_cast<std::size_t>(fires), '0') + turn;
            AfterFirst after;
            const First first = playFirst(keys, after);
            if (first == First::Died) continue;
            if (first == First::Won) {
                if (winWith(prefixed(keys, {}))) return answer;
                unsure = true;
                continue;
            }
            if (first == First::Unheld) {
                unsure = true;
                continue;
            }
            fast::SearchStart start;
            start.firstRouteOnly = true;
            start.moment = [&](fast::ShotBook& book) { return after.moment(book); };
            start.replay = [&](const Route& rest) -> std::optional<std::int64_t> {
                const LivePlay play = playFromSnapshot(snapshot, prefixed(keys, rest));
                if (play.end != LivePlay::End::Won) return std::nullopt;
                return play.tick;
            };
            fast::SearchBudget searchBudget;
            searchBudget.states = budget.states;
            searchBudget.memoryBytes = budget.memoryBytes;
            searchBudget.deadline = deadline;
            searchBudget.stop = budget.stop;
            const fast::SearchAnswer found = fast::searchFrom(*after.board, snapshot.intervalMs, start, searchBudget);
            answer.statesSeen += found.statesSeen;
            switch (found.end) {
                case fast::SearchAnswer::End::Won:
                    if (winWith(prefixed(keys, found.route))) return answer;
                    unsure = true;
                    break;
                case fast::SearchAnswer::End::CannotBeWon:
                    break;
                case fast::SearchAnswer::End::Stopped:
                    unsure = true;
                    break;
            }
        }
    if (!unsure) answer.verdict = LiveVerdict::CannotBeWon;
    return answer;
}

}  // namespace kiemurala
