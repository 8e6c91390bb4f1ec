// Random fields and random play, run by the fast game and by the reference
// game side by side; after every event both must hold the same objects, the
// same state, and must have made the same calls on the window.
//
// KIEMURALA_DIFF_CASES=n runs n cases instead of the default;
// KIEMURALA_DIFF_SEED=s runs the one case with seed s (as printed on failure);
// KIEMURALA_DIFF_VERBOSE=1 prints how often each situation came up.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/Kind.h"
#include "model/StartingField.h"
#include "reference/DualGame.h"

namespace kiemurala::reference {
namespace {

using Rng = std::mt19937_64;

constexpr std::array<Point, 4> Steps{{{10, 0}, {-10, 0}, {0, -10}, {0, 10}}};
const std::array<std::string, 4> Words{"oikealle", "vasemmalle", "ylös", "alas"};
int opposite(int direction) {
    return direction ^ 1;
}

int uniform(Rng& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}
bool chance(Rng& rng, double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p;
}

bool inField(Point p) {
    return p.x >= 10 && p.x <= 660 && p.y >= 10 && p.y <= 400;
}
Point randomCell(Rng& rng) {
    return {10 * uniform(rng, 1, 66), 10 * uniform(rng, 1, 40)};
}

// An object of a kind in a cell, with the picture the game gives that kind.
ObjectPlan cellPlan(std::int32_t kind, Point at) {
    ObjectPlan plan;
    plan.tag = kind;
    plan.left = at.x;
    plan.top = at.y;
    if (const auto sprite = spriteOfKind(kind)) plan.picture = testing::FakePort::pictureFor(*sprite);
    return plan;
}

// A worm is the trail of its head: cells[k] = cells[k + 1] + the step the head
// took then, and the head never turned straight back.
struct WormPlan {
    std::vector<Point> cells;  // head first
    int lastStep = 0;          // the head's latest step, a direction index
    int heading = 0;           // where it would go on: along the ring around a man, else straight
};

// Extends the trail backwards from cells.back() until it has `length` cells.
// `previousStep` is the step the head took off cells.back(), towards the head
// end. Returns false when a self-avoiding trail got stuck.
bool extendTrail(Rng& rng, std::vector<Point>& cells, int previousStep, std::size_t length, bool selfAvoiding,
                 bool stayInField, Point boxCentre, int boxRadius) {
    std::set<std::pair<int, int>> taken;
    for (Point p : cells) taken.insert({p.x, p.y});
    while (cells.size() < length) {
        std::vector<int> options;
        std::vector<int> preferred;
        for (int d = 0; d < 4; ++d) {
            if (d == opposite(previousStep)) continue;  // the head never turned straight back
            const Point from{cells.back().x - Steps[d].x, cells.back().y - Steps[d].y};
            if (selfAvoiding && taken.count({from.x, from.y}) != 0) continue;
            if (stayInField && !inField(from)) continue;
            options.push_back(d);
            if (std::abs(from.x - boxCentre.x) <= boxRadius * 10 && std::abs(from.y - boxCentre.y) <= boxRadius * 10)
                preferred.push_back(d);
        }
        if (options.empty()) return false;
        const auto& pool = !preferred.empty() && chance(rng, 0.85) ? preferred : options;
        const int d = pool[static_cast<std::size_t>(uniform(rng, 0, static_cast<int>(pool.size()) - 1))];
        cells.push_back({cells.back().x - Steps[d].x, cells.back().y - Steps[d].y});
        taken.insert({cells.back().x, cells.back().y});
        previousStep = d;
    }
    return true;
}

WormPlan randomWorm(Rng& rng, std::size_t length, bool selfAvoiding, std::vector<Point>& menToPlace) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        WormPlan plan;
        const bool compact = chance(rng, 0.5);
        const int boxRadius = compact ? uniform(rng, 1, 3) : 40;
        if (length >= 8 && chance(rng, 0.35)) {
            // Around a man: the head runs along the ring of his neighbour cells.
            static constexpr std::array<Point, 8> Ring{
                {{-10, -10}, {0, -10}, {10, -10}, {10, 0}, {10, 10}, {0, 10}, {-10, 10}, {-10, 0}}};
            const Point man{10 * uniform(rng, 3, 64), 10 * uniform(rng, 3, 38)};
            const int start = uniform(rng, 0, 7);
            const int turn = chance(rng, 0.5) ? 1 : 7;  // clockwise or not
            const int covered = uniform(rng, 5, 8);
            for (int j = 0; j < covered; ++j) {
                const Point offset = Ring[static_cast<std::size_t>((start + 8 * 8 - j * turn) % 8)];
                plan.cells.push_back({man.x + offset.x, man.y + offset.y});
            }
            auto stepBetween = [](Point from, Point to) {
                for (int d = 0; d < 4; ++d)
                    if (from.x + Steps[d].x == to.x && from.y + Steps[d].y == to.y) return d;
                return -1;
            };
            plan.lastStep = stepBetween(plan.cells[1], plan.cells[0]);
            const Point next = Ring[static_cast<std::size_t>((start + turn) % 8)];
            plan.heading = stepBetween(plan.cells[0], {man.x + next.x, man.y + next.y});
            const int tailStep = stepBetween(plan.cells[plan.cells.size() - 1], plan.cells[plan.cells.size() - 2]);
            if (!extendTrail(rng, plan.cells, tailStep, length, selfAvoiding, selfAvoiding, man, boxRadius)) continue;
            menToPlace.push_back(man);
            if (chance(rng, 0.3)) menToPlace.push_back(man);  // two men on one cell
            return plan;
        }
        const Point head = randomCell(rng);
        plan.lastStep = uniform(rng, 0, 3);
        plan.heading = plan.lastStep;
        const Point neck{head.x - Steps[static_cast<std::size_t>(plan.lastStep)].x,
                         head.y - Steps[static_cast<std::size_t>(plan.lastStep)].y};
        if (selfAvoiding && !inField(neck)) continue;
        plan.cells = {head, neck};
        if (!extendTrail(rng, plan.cells, plan.lastStep, length, selfAvoiding, selfAvoiding, head, boxRadius)) continue;
        return plan;
    }
    // A straight worm always fits.
    WormPlan plan;
    plan.lastStep = 0;
    for (std::size_t k = 0; k < length; ++k)
        plan.cells.push_back(
            {10 * std::max<int>(1, 60 - static_cast<int>(k % 60)), 10 * (1 + static_cast<int>(k / 60))});
    return plan;
}

ObjectPlan randomObject(Rng& rng, std::int32_t kind, Point at) {
    ObjectPlan plan = cellPlan(kind, at);
    switch (kind) {
        case Kind::None:
            if (chance(rng, 0.5)) {
                // A fireball whose sprite failed: never sized, at (0, 0).
                plan.autoSize = false;
                plan.left = 0;
                plan.top = 0;
            }
            break;  // else an object the editor placed with no palette button down: 0 x 0
        case Kind::Fireball:
            if (chance(rng, 0.08)) {
                plan.left = 0;
                plan.top = 0;  // shot without a direction
            } else {
                plan.helpKeyword = Words[static_cast<std::size_t>(uniform(rng, 0, 3))];
            }
            break;
        case Kind::SpentFireball:
            plan.visible = false;
            plan.helpKeyword = Words[static_cast<std::size_t>(uniform(rng, 0, 3))];
            break;
        default:
            break;  // placed or loaded as the editor does
    }
    return plan;
}

std::int32_t randomKind(Rng& rng) {
    static constexpr std::array<std::pair<std::int32_t, int>, 9> Weights{{
        {Kind::Apple, 14},
        {Kind::Block, 12},
        {Kind::Brick, 14},
        {Kind::Fireball, 16},
        {Kind::Explosion, 6},
        {Kind::Man, 18},
        {Kind::Candy, 8},
        {Kind::SpentFireball, 5},
        {Kind::None, 7},
    }};
    int total = 0;
    for (const auto& w : Weights) total += w.second;
    int pick = uniform(rng, 0, total - 1);
    for (const auto& w : Weights) {
        if (pick < w.second) return w.first;
        pick -= w.second;
    }
    return Kind::Apple;
}

// What a loaded field file brings: objects of the editor's kinds on distinct cells.
std::vector<ObjectPlan> randomLoadedField(Rng& rng) {
    static constexpr std::array<std::int32_t, 6> Kinds{Kind::Apple, Kind::Block, Kind::Brick,
                                                       Kind::Man,   Kind::Candy, Kind::None};
    std::vector<ObjectPlan> plans;
    std::set<std::pair<int, int>> used;
    const int count = uniform(rng, 0, 40);
    for (int i = 0; i < count; ++i) {
        // Mostly near the fresh worm in the top-left corner, where the next game runs.
        const Point at = chance(rng, 0.7) ? Point{10 * uniform(rng, 1, 12), 10 * uniform(rng, 1, 6)} : randomCell(rng);
        if (!used.insert({at.x, at.y}).second) continue;
        const std::int32_t kind = Kinds[static_cast<std::size_t>(uniform(rng, 0, 5))];
        plans.push_back(cellPlan(kind, at));
    }
    return plans;
}

// How often the random play met each situation, summed over all cases.
struct Coverage {
    std::map<std::string, int> counts;
    void add(const std::string& what, int n = 1) { counts[what] += n; }
    int operator[](const std::string& what) const {
        const auto it = counts.find(what);
        return it == counts.end() ? 0 : it->second;
    }
};

bool hasCallStartingWith(const std::vector<std::string>& calls, std::size_t from, const std::string& prefix) {
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i].rfind(prefix, 0) == 0) return true;
    return false;
}

int countCallsStartingWith(const std::vector<std::string>& calls, std::size_t from, const std::string& prefix) {
    int n = 0;
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i].rfind(prefix, 0) == 0) ++n;
    return n;
}

// Seeds from here on play long games: many hundreds of events, rarely ended by Cancel.
constexpr std::uint64_t LongGameSeeds = 1'000'000'000'000ull;

class DifferentialCase {
public:
    DifferentialCase(std::uint64_t seed, Coverage& coverage)
        : seed_(seed), rng_(seed), games_(seed ^ 0x9E3779B97F4A7C15ull), coverage_(coverage) {}

    // Runs the case; returns false (after reporting) at the first difference.
    bool run() {
        setUp();
        if (!check("setting up")) return false;
        const int events = longGame() ? uniform(rng_, 600, 1500) : uniform(rng_, 20, 90);
        for (int event = 0; event < events; ++event) {
            const std::string what = step();
            if (what.empty()) break;  // the window has closed
            if (!check(what)) return false;
        }
        coverage_.add("ticks run while a box was open", games_.realPort.ticksInBoxes);
        return true;
    }

private:
    void setUp() {
        DualGame& g = games_;
        g.FormCreate();
        if (chance(rng_, 0.08)) {
            // The level the program starts with.
            for (const StartingObject& object : StartingFieldTable) {
                ObjectPlan plan;
                plan.tag = object.tag;
                plan.left = object.x;
                plan.top = object.y;
                plan.picture = testing::FakePort::pictureFor(startingSprite(object));
                plan.name = std::string(object.name);
                g.build(plan);
            }
            coverage_.add("starting level");
        } else {
            buildRandomField();
        }
        configurePorts();
        interval_ = pickInterval();
        g.AloitaPeli(winLength_, interval_);
    }

    void buildRandomField() {
        DualGame& g = games_;
        const int lengthBand = uniform(rng_, 0, 9);
        const std::size_t length = static_cast<std::size_t>(lengthBand < 3   ? uniform(rng_, 3, 8)
                                                            : lengthBand < 7 ? uniform(rng_, 9, 20)
                                                                             : uniform(rng_, 21, 45));
        const int winBand = uniform(rng_, 0, 9);
        const int n = static_cast<int>(length);
        if (winBand < 4)
            winLength_ = uniform(rng_, -1, std::min(n, 40));  // deaths are ignored
        else if (winBand < 6)
            winLength_ = std::min(40, n + uniform(rng_, 0, 3));  // the win is near
        else
            winLength_ = uniform(rng_, -1, 40);
        const bool deathsCount = n < winLength_;
        if (!deathsCount) coverage_.add("cases where deaths are ignored");

        std::vector<Point> men;
        const WormPlan worm = randomWorm(rng_, length, deathsCount, men);

        // The field's other objects, placed mostly where the worm will meet them.
        std::vector<ObjectPlan> others;
        std::vector<Point> used(worm.cells.begin(), worm.cells.end());
        for (Point man : men) {
            others.push_back(randomObject(rng_, Kind::Man, man));
            used.push_back(man);
        }
        const int count = uniform(rng_, 0, 3) == 0 ? uniform(rng_, 0, 8) : uniform(rng_, 10, 110);
        for (int i = 0; i < count; ++i) {
            Point at;
            const int where = uniform(rng_, 0, 99);
            if (where < 50) {
                const Point near = worm.cells[static_cast<std::size_t>(uniform(rng_, 0, n - 1))];
                at = {near.x + 10 * uniform(rng_, -3, 3), near.y + 10 * uniform(rng_, -3, 3)};
            } else if (where < 70) {
                at = randomCell(rng_);
            } else if (where < 85) {
                at = used[static_cast<std::size_t>(uniform(rng_, 0, static_cast<int>(used.size()) - 1))];
            } else {
                // Right where the head goes next, or one further.
                const int ahead = uniform(rng_, 1, 2);
                at = {worm.cells[0].x + ahead * Steps[static_cast<std::size_t>(worm.lastStep)].x,
                      worm.cells[0].y + ahead * Steps[static_cast<std::size_t>(worm.lastStep)].y};
            }
            if (!inField(at)) at = randomCell(rng_);  // the editor and field files keep to the field
            others.push_back(randomObject(rng_, randomKind(rng_), at));
            used.push_back({others.back().left, others.back().top});
        }
        // Men beside the worm: some with seven, some with all eight neighbours taken.
        addMenBesideWorm(worm, others);
        std::shuffle(others.begin(), others.end(), rng_);

        // Creation order: segment k before segment k + 1, the rest anywhere.
        std::vector<ObjectPlan> order;
        std::size_t nextSegment = 0, nextOther = 0;
        while (nextSegment < worm.cells.size() || nextOther < others.size()) {
            const bool segmentNow =
                nextOther == others.size() ||
                (nextSegment < worm.cells.size() &&
                 chance(rng_, double(worm.cells.size()) / double(worm.cells.size() + others.size())));
            if (segmentNow) {
                ObjectPlan plan;
                plan.tag = Kind::Segment;
                plan.left = worm.cells[nextSegment].x;
                plan.top = worm.cells[nextSegment].y;
                plan.picture = testing::FakePort::pictureFor(nextSegment == 0 ? Sprite::Head : Sprite::Segment);
                plan.name = "Pala" + std::to_string(nextSegment + 1);
                order.push_back(plan);
                ++nextSegment;
            } else {
                order.push_back(others[nextOther++]);
            }
        }
        for (const ObjectPlan& plan : order) g.build(plan);

        // The heading: the latest step or a turn off it, never straight back.
        int heading = chance(rng_, 0.8) ? worm.heading : worm.lastStep;
        if (chance(rng_, 0.2)) {
            do heading = uniform(rng_, 0, 3);
            while (heading == opposite(worm.lastStep));
        }
        // A heading other than the latest step was set by a key, which used up the turn.
        const bool turnLeft = heading == worm.lastStep && chance(rng_, 0.5);
        const int kasvu = chance(rng_, 0.5) ? 0 : uniform(rng_, 1, 6);
        const bool aanet = chance(rng_, 0.8);
        const int shot = uniform(rng_, 0, 4);
        g.setState([&](GameState& s) {
            s.Pituus = n;
            s.Kasvu = kasvu;
            s.Suunta = Words[static_cast<std::size_t>(heading)];
            s.VoiKaantya = turnLeft;
            s.Aanet = aanet;
            s.AmpumisSuunta = shot < 4 ? Words[static_cast<std::size_t>(shot)] : "";
        });
    }

    void addMenBesideWorm(const WormPlan& worm, std::vector<ObjectPlan>& others) {
        std::set<std::pair<int, int>> body;
        for (Point p : worm.cells) body.insert({p.x, p.y});
        std::vector<Point> seven, eight;
        std::set<std::pair<int, int>> seen;
        for (Point p : worm.cells)
            for (int dx = -10; dx <= 10; dx += 10)
                for (int dy = -10; dy <= 10; dy += 10) {
                    const Point c{p.x + dx, p.y + dy};
                    if (!inField(c) || !seen.insert({c.x, c.y}).second) continue;
                    int taken = 0;
                    for (int ex = -10; ex <= 10; ex += 10)
                        for (int ey = -10; ey <= 10; ey += 10)
                            if ((ex != 0 || ey != 0) && body.count({c.x + ex, c.y + ey}) != 0) ++taken;
                    if (taken == 7) seven.push_back(c);
                    if (taken == 8) eight.push_back(c);
                }
        for (auto* pool : {&seven, &eight})
            if (!pool->empty() && chance(rng_, 0.7)) {
                const int men = uniform(rng_, 1, 2);
                for (int i = 0; i < men; ++i)
                    others.push_back(randomObject(
                        rng_, Kind::Man, (*pool)[static_cast<std::size_t>(uniform(rng_, 0, int(pool->size()) - 1))]));
                coverage_.add(pool == &seven ? "men beside seven segments" : "men beside eight segments");
            }
    }

    void configurePorts() {
        const double mostFailures = longGame() ? 0.01 : 0.15;
        const double failures =
            chance(rng_, 0.35) ? std::uniform_real_distribution<double>(mostFailures / 15, mostFailures)(rng_) : 0.0;
        const double cancel = std::uniform_real_distribution<double>(0.0, longGame() ? 0.05 : 0.5)(rng_);
        const double loads = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        for (ScriptedPort* port : {&games_.realPort, &games_.refPort}) {
            port->spriteFailureRate = failures;
            port->cancelRate = cancel;
        }
        // The load dialog after Retry: cancelled, or a field file is opened.
        games_.realPort.onLoadCommand = [this, loads] {
            if (!games_.realPort.chance(loads)) return;
            removeFieldObjects(games_.real.field());
            for (const ObjectPlan& plan : randomLoadedField(games_.realPort.rng)) build(games_.real.field(), plan);
        };
        games_.refPort.onLoadCommand = [this, loads] {
            if (!games_.refPort.chance(loads)) return;
            removeFieldObjects(games_.ref);
            for (const ObjectPlan& plan : randomLoadedField(games_.refPort.rng)) build(games_.ref, plan);
        };
    }

    std::uint32_t pickInterval() {
        const int pick = uniform(rng_, 0, 19);
        if (pick == 0) return 0;  // the timer never fires
        if (pick == 1) return 0x80000000u + static_cast<std::uint32_t>(uniform(rng_, 0, 1000));  // a negative value
        return static_cast<std::uint32_t>(uniform(rng_, 1, 1000));
    }

    char randomKey() {
        static constexpr char Keys[] = {'2', '4', '6', '8', '0'};
        if (chance(rng_, 0.7)) return Keys[uniform(rng_, 0, 4)];
        return static_cast<char>(uniform(rng_, 0, 255));
    }

    // One event of the window's message loop. Empty once the program has ended.
    std::string step() {
        DualGame& g = games_;
        const ScriptedPort& port = g.realPort;
        if (port.closed) return {};
        const bool ticking = port.timerRunning && interval_ != 0 && interval_ < 0x80000000u;
        const bool editor = port.editorControlsVisible && !port.timerRunning;
        const std::size_t before = port.calls.size();
        const std::size_t men = g.real.field().countOfKind(Kind::Man);
        const std::size_t bricks = g.real.field().countOfKind(Kind::Brick);
        const std::size_t fireballs = g.real.field().countOfKind(Kind::Fireball);
        const int roll = uniform(rng_, 0, 99);

        std::string what;
        if (ticking && roll < 45) {
            g.Timer1Timer();
            what = "movement tick";
            if (!hasCallStartingWith(port.calls, before, "askNewGame")) {
                if (g.real.field().countOfKind(Kind::Man) < men) coverage_.add("men eaten");
                if (const auto head = g.real.field().head();
                    head && g.real.field().countAt(g.real.field().position(*head), Kind::Segment) > 1)
                    coverage_.add("ticks with the head on its own body");
            }
        } else if (editor && roll < 45) {
            if (chance(rng_, 0.6)) {
                const std::int32_t winLength = uniform(rng_, -1, 40);
                interval_ = pickInterval();
                g.AloitaPeli(winLength, interval_);
                what = "start of play with win length " + std::to_string(winLength);
                coverage_.add("games started again");
            } else {
                editorPlacing();
                what = "placing objects in the editor";
            }
        } else if (!editor && roll < 75) {
            const char key = randomKey();
            g.FormKeyPress(key);
            what = "key " + std::to_string(static_cast<int>(static_cast<unsigned char>(key)));
            if (g.real.field().countOfKind(Kind::Fireball) > fireballs) coverage_.add("fireballs launched");
        } else {
            g.TuliPalloTimerTimer();
            what = "fireball tick";
        }

        if (g.real.field().countOfKind(Kind::Brick) < bricks) coverage_.add("bricks shattered");
        coverage_.add("wins", countCallsStartingWith(port.calls, before, "showWin"));
        coverage_.add("deaths that counted", countCallsStartingWith(port.calls, before, "setColour Black"));
        coverage_.add("Cancel", countCallsStartingWith(port.calls, before, "closeWindow"));
        coverage_.add("errors: segment sprite",
                      countCallsStartingWith(port.calls, before, "showError Cannot open file Punainen10x10Pallo"));
        coverage_.add("errors: head sprite",
                      countCallsStartingWith(port.calls, before, "showError Cannot open file Punainen10x10Pää"));
        coverage_.add("errors: fireball sprite",
                      countCallsStartingWith(port.calls, before, "showError Cannot open file tulipallo"));
        coverage_.add("errors: explosion sprite",
                      countCallsStartingWith(port.calls, before, "showError Cannot open file rajahdys"));
        if (!port.closed && !port.timerRunning && !port.editorControlsVisible)
            coverage_.add("events after a failed new game");
        return what;
    }

    // The editor puts a few objects on free cells of the field.
    void editorPlacing() {
        static constexpr std::array<std::int32_t, 6> Kinds{Kind::Apple, Kind::Block, Kind::Brick,
                                                           Kind::Man,   Kind::Candy, Kind::None};
        const int count = uniform(rng_, 1, 6);
        for (int i = 0; i < count; ++i) {
            const Point at =
                chance(rng_, 0.7) ? Point{10 * uniform(rng_, 1, 12), 10 * uniform(rng_, 1, 6)} : randomCell(rng_);
            bool free = true;
            games_.real.field().forEach([&](const ObjectView& o) {
                if (o.Left == at.x && o.Top == at.y) free = false;
            });
            if (!free) continue;
            const std::int32_t kind = Kinds[static_cast<std::size_t>(uniform(rng_, 0, 5))];
            games_.build(cellPlan(kind, at));
        }
    }

    bool longGame() const { return seed_ >= LongGameSeeds; }

    bool check(const std::string& event) {
        const ::testing::AssertionResult same = sameGames(games_);
        if (same) return true;
        ADD_FAILURE() << "seed " << seed_ << " (rerun with KIEMURALA_DIFF_SEED=" << seed_ << "), after " << event
                      << ": " << same.message();
        return false;
    }

    std::uint64_t seed_;
    Rng rng_;
    DualGame games_;
    Coverage& coverage_;
    std::int32_t winLength_ = 19;
    std::uint32_t interval_ = 200;
};

// The sanitizer build runs every case many times slower; it is there to catch
// memory errors, which a fifth of the cases find as well.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t DefaultCases = 600;
#else
constexpr std::uint64_t DefaultCases = 3000;
#endif

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 10);
}

TEST(Differential, RandomFieldsAndRandomPlayMatchTheReference) {
    Coverage coverage;
    if (const std::uint64_t seed = environmentNumber("KIEMURALA_DIFF_SEED", 0); seed != 0) {
        DifferentialCase(seed, coverage).run();
        return;
    }
    const std::uint64_t cases = environmentNumber("KIEMURALA_DIFF_CASES", DefaultCases);
    int failures = 0;
    for (std::uint64_t i = 1; i <= cases && failures < 5; ++i) {
        const std::uint64_t seed = 1000003ull * i + 17;
        if (!DifferentialCase(seed, coverage).run()) ++failures;
    }
    if (environmentNumber("KIEMURALA_DIFF_VERBOSE", 0) != 0)
        for (const auto& [what, count] : coverage.counts) std::cout << what << ": " << count << "\n";
    if (failures > 0 || cases < 3000) return;  // too few cases to expect every situation

    // The random play reached every situation it is meant to compare.
    for (const char* what :
         {"men eaten", "men beside seven segments", "men beside eight segments", "ticks with the head on its own body",
          "cases where deaths are ignored", "wins", "deaths that counted", "Cancel", "errors: segment sprite",
          "errors: head sprite", "errors: fireball sprite", "errors: explosion sprite",
          "events after a failed new game", "ticks run while a box was open", "bricks shattered", "fireballs launched",
          "games started again", "starting level"})
        EXPECT_GT(coverage[what], 0) << what;
}

TEST(Differential, LongGamesMatchTheReference) {
    if (environmentNumber("KIEMURALA_DIFF_SEED", 0) != 0) GTEST_SKIP() << "one seed runs in the test above";
    Coverage coverage;
    const std::uint64_t cases = environmentNumber("KIEMURALA_DIFF_CASES", DefaultCases) / 100 + 1;
    int failures = 0;
    for (std::uint64_t i = 1; i <= cases && failures < 3; ++i)
        if (!DifferentialCase(LongGameSeeds + 7919ull * i, coverage).run()) ++failures;
    if (environmentNumber("KIEMURALA_DIFF_VERBOSE", 0) != 0)
        for (const auto& [what, count] : coverage.counts) std::cout << what << ": " << count << "\n";
}

}  // namespace
}  // namespace kiemurala::reference
