#include "solve/ShortestSearch.h"

#include <algorithm>
#include <utility>

#include "solve/LowerBound.h"
#include "solve/OpenList.h"
#include "solve/PackedState.h"
#include "solve/PhaseStepper.h"
#include "solve/Replay.h"
#include "solve/ShotBook.h"
#include "solve/SituationBook.h"
#include "solve/StateStore.h"

namespace kiemurala::fast {

namespace {

using Clock = std::chrono::steady_clock;

// The quick search weighs the bound this much more than the ticks played.
constexpr std::uint32_t QuickWeight = 2;
// Of the state budget, the quick search may use this share.
constexpr std::uint64_t QuickShare = 4;
// Situation numbers take this many bits in a state at first, and this many more
// each time there are more situations than they can name; past the most, the search stops.
constexpr int FirstSituationBits = 8;
constexpr int MoreSituationBits = 8;
constexpr int MostSituationBits = 32;
// Shots numbers, past this many, stop the search: a situation keeps 32 bits of them.
constexpr std::size_t MostShots = std::size_t{0xFFFFFFFF};


// The turns that change a heading, in the order of their keys ("2468").
std::array<std::uint8_t, 2> turnsFrom(std::uint8_t heading) {
    return heading == Right || heading == Left ? std::array<std::uint8_t, 2>{Down, Up}
                                               : std::array<std::uint8_t, 2>{Left, Right};
}

struct Move {
    int fires = 0;
    std::uint8_t heading = Right;
};

class Search {
public:
    Search(const Board& board, std::uint32_t interval, const SearchStart& start, const SearchBudget& budget)
        : start_(start),
          board_(board),
          budget_(budget),
          book_(board.brickCount()),
          situations_(board.winLength(), board.food().size()),
          stepper_(board, interval, book_),
          bound_(board, interval, book_),
          layout_(std::max<std::size_t>(board.startWorm().size(),
                                        static_cast<std::size_t>(std::max<std::int32_t>(board.winLength() - 1, 2))),
                  FirstSituationBits) {
        startMoment_ = start_.moment ? start_.moment(book_) : momentAtStart(board_);
    }

    SearchAnswer run(const std::optional<KnownRoute>& known);

private:
    enum class Pass { Quick, Proof };
    // What a pass ended with; the answer's route, if any, is kept in best_.
    enum class PassEnd { Exhausted, FoundQuick, Proven, Stopped };

    PassEnd pass(Pass kind, std::uint64_t stateBudget);
    SearchAnswer::Stop checkBudget(const StateStore& store, const OpenList& open);
    // A win by `last` from `state`: kept if the real game wins it at every phase, and sooner than the best.
    bool won(const StateStore& store, std::uint32_t state, Move last);
    Route routeTo(const StateStore& store, std::uint32_t state, Move last);
    // Gives the states room for more situation numbers.
    void widen(StateStore& store);

    const SearchStart& start_;
    const Board& board_;
    Moment startMoment_;
    SearchBudget budget_;
    ShotBook book_;
    SituationBook situations_;
    PhaseStepper stepper_;
    LowerBound bound_;
    PackedLayout layout_;

    std::optional<Route> best_;
    std::int64_t bestTicks_ = 0;
    std::int64_t startBound_ = 0;  // the bound at the start of play
    bool unsure_ = false;
    SearchAnswer::Stop stopped_ = SearchAnswer::Stop::None;
    std::uint64_t explored_ = 0;
    std::uint64_t seen_ = 0;
    std::uint64_t peak_ = 0;
    std::uint64_t peakStates_ = 0;
    std::uint64_t statesAtPeak_ = 0;
    std::uint64_t booksAtPeak_ = 0;
    std::uint64_t peakBound_ = 0;

    // Scratch.
    Moment current_;
    std::uint32_t currentSituation_ = 0;
    Moment next_;
    std::vector<std::uint8_t> packed_;
    struct Child {
        Move move;
        TickResult tick;
        std::uint32_t shots = 0;
        std::uint32_t situation = 0;
        std::vector<std::uint8_t> packed;
        std::uint64_t hash = 0;
    };
    std::vector<Child> children_;
};

SearchAnswer::Stop Search::checkBudget(const StateStore& store, const OpenList& open) {
    const std::uint64_t books = book_.memoryBytes() + situations_.memoryBytes();
    const std::uint64_t states = store.memoryBytes() + open.memoryBytes() + books;
    const std::uint64_t bound = bound_.memoryBytes();
    const std::uint64_t bytes = states + bound;
    peak_ = std::max(peak_, bytes);
    if (states > peakStates_) {
        peakStates_ = states;
        statesAtPeak_ = store.size();
        booksAtPeak_ = books;
    }
    peakBound_ = std::max(peakBound_, bound);
    if (budget_.stop.stop_requested()) return SearchAnswer::Stop::Cancelled;
    if (Clock::now() >= budget_.deadline) return SearchAnswer::Stop::Time;
    // The index's next growth holds the old and the new index for a moment.
    if (bytes + store.growthBytes() >= budget_.memoryBytes) return SearchAnswer::Stop::Memory;
    if (book_.size() >= MostShots || situations_.size() >= (std::size_t{1} << (MostSituationBits - 1)))
        return SearchAnswer::Stop::Memory;
    return SearchAnswer::Stop::None;
}

void Search::widen(StateStore& store) {
    // The situation's field is the last of a record: wider, it holds the same number,
    // the words of each record as they were. The store reads the layout as it is.
    layout_ = PackedLayout(layout_.longest(), layout_.situationBits() + MoreSituationBits);
    store.widen(layout_.bytes());
    packed_.resize(layout_.paddedBytes());
}

Route Search::routeTo(const StateStore& store, std::uint32_t state, Move last) {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t at = state; at != StateStore::NoParent; at = store.parent(at)) chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    // The move from each state to the next is the one whose result packs to the next one's bytes.
    Route route;
    std::vector<std::uint8_t> packed(layout_.paddedBytes());
    auto typeMove = [&](std::size_t tick, Move move, std::uint8_t heading) {
        for (int i = 0; i < move.fires; ++i) route.add(static_cast<std::int64_t>(tick), '0');
        if (move.heading != heading) route.add(static_cast<std::int64_t>(tick), HeadingKey[move.heading]);
    };
    for (std::size_t i = 0; i < chain.size(); ++i) {
        currentSituation_ = layout_.unpack(store.bytes(chain[i]), situations_, current_);
        const std::uint8_t heading = current_.worm.heading;
        if (i + 1 == chain.size()) {
            typeMove(i, last, heading);
            break;
        }
        stepper_.set(current_);
        bool capped = false;
        const int volley = stepper_.volley(capped);
        const auto turns = turnsFrom(heading);
        bool found = false;
        for (int fires = 0; fires <= volley && !found; ++fires) {
            stepper_.fire(fires);
            for (const std::uint8_t to : {heading, turns[0], turns[1]}) {
                TickResult tick;
                if (stepper_.move(to, tick) != PhaseStepper::Result::Alive) continue;
                if (static_cast<std::size_t>(tick.length) > layout_.longest()) continue;
                const std::uint32_t situation = situations_.after(currentSituation_, current_, tick, stepper_.shotsAfter());
                if ((std::uint64_t{situation} >> layout_.situationBits()) != 0) continue;
                layout_.packStep(current_, to, tick.head, tick.grew, situation, packed.data());
                if (std::equal(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(layout_.bytes()),
                               store.bytes(chain[i + 1]))) {
                    typeMove(i, {fires, to}, heading);
                    found = true;
                    break;
                }
            }
        }
        if (!found) return {};
    }
    return route;
}

bool Search::won(const StateStore& store, std::uint32_t state, Move last) {
    Route route = routeTo(store, state, last);
    const std::optional<std::int64_t> wonAt = start_.replay(route);
    if (!wonAt) {
        // The fast rules and the game disagree: nothing this search finds can be trusted as proof.
        unsure_ = true;
        return false;
    }
    if (best_ && *wonAt >= bestTicks_) return false;
    best_ = std::move(route);
    bestTicks_ = *wonAt;
    return true;
}

Search::PassEnd Search::pass(Pass kind, std::uint64_t stateBudget) {
    // Told by the width of a record once the search has met more situations than its first
    // field can number, as every big search does.
    const PackedLayout big(layout_.longest(), std::max(layout_.situationBits(), FirstSituationBits + MoreSituationBits));
    StateStore store = big.bytes() > budget_.mostWholeRecordBytes ? StateStore(layout_, situations_)
                                                                  : StateStore(layout_.bytes());
    OpenList open;
    packed_.resize(layout_.paddedBytes());
    const std::uint32_t weight = kind == Pass::Quick ? QuickWeight : 1;

    const Moment& start = startMoment_;
    const std::uint32_t startBound = bound_.ticksToWin(start, kind == Pass::Proof);
    startBound_ = startBound;
    if (startBound == LowerBound::Never) return PassEnd::Exhausted;
    if (start.worm.body.size() > layout_.longest()) return PassEnd::Exhausted;
    std::uint32_t startSituation =
        situations_.number(start.worm.body.size(), start.worm.growth, start.shots, start.food.data());
    while ((std::uint64_t{startSituation} >> layout_.situationBits()) != 0) widen(store);
    layout_.pack(start, startSituation, packed_.data());
    store.find(packed_.data(), layout_.hash(packed_.data()));
    store.add(packed_.data(), StateStore::NoParent, 0);
    open.push(weight * startBound, 0, 0);

    PassEnd end = PassEnd::Exhausted;
    std::uint64_t pops = 0;
    bool full = false;
    while (!open.empty()) {
        if (pops++ % 64 == 0) {
            if (const SearchAnswer::Stop why = checkBudget(store, open); why != SearchAnswer::Stop::None) {
                stopped_ = why;
                end = PassEnd::Stopped;
                break;
            }
        }
        const OpenList::Entry entry = open.pop();
        if (kind == Pass::Proof && best_ && entry.priority >= bestTicks_) {
            end = PassEnd::Proven;
            break;
        }
        if (store.ticks(entry.state) != entry.ticks || store.expanded(entry.state)) continue;
        store.setExpanded(entry.state, true);
        ++explored_;
        currentSituation_ = layout_.unpack(store.bytes(entry.state), situations_, current_);
        if (start_.explored) start_.explored(current_, book_);
        stepper_.set(current_);
        bool capped = false;
        const int volley = stepper_.volley(capped);
        unsure_ = unsure_ || capped;
        const std::uint32_t ticks = entry.ticks + 1;
        if (ticks > StateStore::MostTicks) {
            unsure_ = true;
            continue;
        }
        // Every move first, each result packed and its slot asked for; then each looked up.
        // The moves of fewest keys come last: of the states they reach, those of
        // equal priority and ticks are looked at first, so that of routes of
        // equal length the search tends to the one with the fewest keys.
        const std::uint8_t heading = current_.worm.heading;
        const auto turns = turnsFrom(heading);
        std::optional<Move> win;
        std::size_t count = 0;
        for (int fires = volley; fires >= 0; --fires) {
            stepper_.fire(fires);
            const std::uint32_t shots = stepper_.shotsAfter();
            for (const std::uint8_t to : {turns[1], turns[0], heading}) {
                if (children_.size() <= count) children_.emplace_back();
                Child& child = children_[count];
                const PhaseStepper::Result result = stepper_.move(to, child.tick);
                if (result == PhaseStepper::Result::Died) continue;
                if (result == PhaseStepper::Result::Unheld) {
                    unsure_ = true;
                    continue;
                }
                if (result == PhaseStepper::Result::Won) {
                    // Of the winning moves, the one of fewest keys: they come later.
                    win = Move{fires, to};
                    continue;
                }
                // Longer than any worm that can still win: it never will.
                if (static_cast<std::size_t>(child.tick.length) > layout_.longest()) continue;
                child.move = {fires, to};
                child.shots = shots;
                child.situation = situations_.after(currentSituation_, current_, child.tick, shots);
                if ((std::uint64_t{child.situation} >> layout_.situationBits()) != 0) {
                    widen(store);
                    for (std::size_t i = 0; i < count; ++i) {
                        Child& earlier = children_[i];
                        earlier.packed.resize(layout_.paddedBytes());
                        layout_.packStep(current_, earlier.move.heading, earlier.tick.head, earlier.tick.grew,
                                         earlier.situation, earlier.packed.data());
                        earlier.hash = layout_.hash(earlier.packed.data());
                    }
                }
                child.packed.resize(layout_.paddedBytes());
                layout_.packStep(current_, to, child.tick.head, child.tick.grew, child.situation, child.packed.data());
                child.hash = layout_.hash(child.packed.data());
                store.prefetch(child.hash);
                ++count;
            }
        }
        const bool quickWin =
            win && (!best_ || ticks < bestTicks_) && won(store, entry.state, *win) && kind == Pass::Quick;
        for (std::size_t i = 0; i < count; ++i) store.prefetchRecord(children_[i].hash);
        for (std::size_t i = 0; i < count && !quickWin; ++i) {
            Child& child = children_[i];
            const auto [state, isNew] = store.find(child.packed.data(), child.hash);
            if (!isNew && (kind == Pass::Quick || ticks >= store.ticks(state))) {
                // The quick search wants a route, not the shortest: a state is looked at once.
                continue;
            }
            stepper_.fill(child.tick, child.move.heading, child.shots, next_);
            const std::uint32_t bound = bound_.ticksToWin(next_, kind == Pass::Proof);
            if (!isNew) {
                // A shorter way to a state met before: it is looked at again from here.
                store.reroute(state, entry.state, ticks);
                store.setExpanded(state, false);
                open.push(ticks + weight * bound, ticks, state);
                continue;
            }
            if (bound == LowerBound::Never) continue;
            // No state that cannot lead to a route shorter than the best is remembered, in either pass.
            if (best_ && ticks + bound >= bestTicks_) continue;
            if (store.size() >= stateBudget) {
                // The budget is exact: a state beyond it is never remembered.
                full = true;
                break;
            }
            const std::uint32_t added = store.add(child.packed.data(), entry.state, ticks);
            open.push(ticks + weight * bound, ticks, added);
        }
        if (full) {
            stopped_ = SearchAnswer::Stop::States;
            end = PassEnd::Stopped;
            break;
        }
        if (quickWin) {
            end = PassEnd::FoundQuick;
            break;
        }
    }
    seen_ = std::max<std::uint64_t>(seen_, store.size());
    checkBudget(store, open);
    if (end == PassEnd::Exhausted && kind == Pass::Proof && best_) end = PassEnd::Proven;
    return end;
}

SearchAnswer Search::run(const std::optional<KnownRoute>& known) {
    SearchAnswer answer;
    if (known) {
        best_ = known->route;
        bestTicks_ = known->ticks;
    }
    PassEnd end = pass(Pass::Quick, std::max<std::uint64_t>(budget_.states / QuickShare, 1));
    // A route as short as the bound at the start needs no proof.
    if (best_ && bestTicks_ <= startBound_) {
        end = PassEnd::Proven;
    } else if (end == PassEnd::FoundQuick && start_.firstRouteOnly) {
        stopped_ = SearchAnswer::Stop::None;
    } else if (end == PassEnd::FoundQuick || (end == PassEnd::Exhausted && best_) ||
               (end == PassEnd::Stopped && stopped_ == SearchAnswer::Stop::States)) {
        stopped_ = SearchAnswer::Stop::None;
        end = pass(Pass::Proof, budget_.states);
    }
    answer.statesExplored = explored_;
    answer.statesSeen = seen_;
    answer.peakBytes = peak_;
    answer.peakStateBytes = peakStates_;
    answer.statesAtPeak = statesAtPeak_;
    answer.bookBytesAtPeak = booksAtPeak_;
    answer.peakBoundBytes = peakBound_;
    if (best_) {
        answer.end = SearchAnswer::End::Won;
        answer.route = *best_;
        answer.ticks = bestTicks_;
        answer.shortest = end == PassEnd::Proven && !unsure_;
        answer.stopped = answer.shortest ? SearchAnswer::Stop::None : unsure_ ? SearchAnswer::Stop::Unsure : stopped_;
        return answer;
    }
    if (end == PassEnd::Exhausted && !unsure_) {
        answer.end = SearchAnswer::End::CannotBeWon;
        return answer;
    }
    answer.end = SearchAnswer::End::Stopped;
    answer.stopped = end == PassEnd::Exhausted ? SearchAnswer::Stop::Unsure : stopped_;
    return answer;
}

}  // namespace

SearchAnswer searchShortest(const std::string& bytes, const Board& board, std::uint32_t intervalMilliseconds,
                            const SearchBudget& budget, const std::optional<KnownRoute>& known) {
    SearchStart start;
    start.replay = [&bytes](const Route& route) -> std::optional<std::int64_t> {
        const EveryPhaseReplay replay = replayAtEveryPhase(bytes, route);
        if (!replay.wins) return std::nullopt;
        return replay.wonAtTick;
    };
    return Search(board, intervalMilliseconds, start, budget).run(known);
}

SearchAnswer searchFrom(const Board& board, std::uint32_t intervalMilliseconds, const SearchStart& start,
                        const SearchBudget& budget) {
    return Search(board, intervalMilliseconds, start, budget).run(std::nullopt);
}

}  // namespace kiemurala::fast
