// What is kept of a field's shortest win: which of the solver's answers are
// worth keeping, how a new answer meets the one kept, and when a field is
// worth searching again.
#include "RecordsTestSupport.h"
#include "records/FieldShortest.h"

namespace kiemurala {
namespace {

using testing::fieldKey;
using testing::routeOf;
using testing::shortestOf;

using K = ShortestKind;

TEST(FieldShortest, KeepsItsKindInWordsOfItsOwn) {
    // Unknown is left out of the round trip because it has no word: it stands for nothing kept, so
    // there is nothing to write down for it. A word that no kind owns reads back as no kind at
    // all, not as Unknown.
    for (const K kind : {K::Shortest, K::Found, K::CannotBeWon, K::Undecided}) {
        ASSERT_FALSE(shortestWord(kind).empty());
        EXPECT_EQ(shortestKindFromWord(shortestWord(kind)), kind) << shortestWord(kind);
    }
    EXPECT_EQ(shortestWord(K::Shortest), "shortest");
    EXPECT_EQ(shortestWord(K::CannotBeWon), "cannot");
    EXPECT_TRUE(shortestWord(K::Unknown).empty());
    EXPECT_EQ(shortestKindFromWord("lyhin"), std::nullopt);
    EXPECT_EQ(shortestKindFromWord(""), std::nullopt);
}

struct FromResultCase {
    const char* name;
    SolveVerdict verdict;
    bool shortest;
    SolveStop stopped;
    std::optional<K> kept;  // nothing: not worth keeping
};

TEST(FieldShortest, KeepsWhatTheSolverAnsweredUnlessTheSearchWasCutShortByItsOwner) {
    // Three different numbers, so that a budget copied into the wrong part of the answer shows up
    // in the comparison below.
    SolveOptions options;
    options.stateBudget = 1234;
    options.memoryBudget = 5678;
    options.timeLimit = std::chrono::milliseconds(9000);
    Route route;
    route.add(3, '2');
    // A search that ran out of states, time or memory still gives an answer worth keeping, because
    // a larger budget can be told from the one it had. A cancelled or unsure search gives none,
    // even when it had found a route.
    for (const FromResultCase& c : {
             FromResultCase{"proven", SolveVerdict::Won, true, SolveStop::None, K::Shortest},
             FromResultCase{"found, out of states", SolveVerdict::Won, false, SolveStop::StateBudget, K::Found},
             FromResultCase{"found, out of time", SolveVerdict::Won, false, SolveStop::TimeLimit, K::Found},
             FromResultCase{"found, then cancelled", SolveVerdict::Won, false, SolveStop::Cancelled, std::nullopt},
             FromResultCase{"found, unsure", SolveVerdict::Won, false, SolveStop::Unsure, std::nullopt},
             FromResultCase{"cannot be won", SolveVerdict::CannotBeWon, false, SolveStop::None, K::CannotBeWon},
             FromResultCase{"undecided, out of memory", SolveVerdict::Undecided, false, SolveStop::MemoryBudget,
                            K::Undecided},
             FromResultCase{"undecided, cancelled", SolveVerdict::Undecided, false, SolveStop::Cancelled, std::nullopt},
             FromResultCase{"not a field", SolveVerdict::NotLoaded, false, SolveStop::None, std::nullopt},
         }) {
        SolveResult result;
        result.verdict = c.verdict;
        result.shortest = c.shortest;
        result.stopped = c.stopped;
        if (c.verdict == SolveVerdict::Won) {
            result.route = route;
            result.ticks = 40;
        }
        const std::optional<FieldShortest> kept =
            shortestFromResult(fieldKey(1), result, options, "2026-01-01T00:00:00.000Z");
        // Whether there is an answer is settled first. The checks below read both optionals, which
        // is allowed only when both hold a value.
        ASSERT_EQ(kept.has_value(), c.kept.has_value()) << c.name;
        if (!kept) continue;
        EXPECT_EQ(kept->field, fieldKey(1)) << c.name;
        EXPECT_EQ(kept->kind, *c.kept) << c.name;
        EXPECT_EQ(kept->budget, (ShortestBudget{1234, 5678, 9000})) << c.name;
        EXPECT_EQ(kept->solved, "2026-01-01T00:00:00.000Z") << c.name;
        EXPECT_EQ(kept->ticks, c.verdict == SolveVerdict::Won ? 40 : 0) << c.name;
        // The one move added above, '2' at tick 3, is kept as the text "3: 2" with a line end.
        // Answers without a win keep zero ticks and no route.
        EXPECT_EQ(kept->route, c.verdict == SolveVerdict::Won ? "3: 2\n" : "") << c.name;
    }
}

struct MergeCase {
    const char* name;
    FieldShortest kept;
    FieldShortest found;
    K kind;
    std::int64_t ticks;
    std::uint64_t states;  // of the merged budget
    std::int64_t seconds;
};

TEST(FieldShortest, AFinalAnswerStaysAndOtherwiseTheBetterAnswerWithTheLargerBudget) {
    const std::string f = fieldKey(1);
    const FieldShortest nothing = unknownShortest(f);
    // Two rules meet here. A final answer, proven shortest or proven unwinnable, stays with its
    // own budget whatever comes later. Between open answers the route with fewer ticks wins, and
    // the budget takes the larger of each part separately: 100 states and 5 s merged with 50
    // states and 60 s give 100 states and 60 s.
    for (const MergeCase& c : {
             MergeCase{"nothing kept", nothing, shortestOf(f, K::Found, 80, 100, 5), K::Found, 80, 100, 5},
             MergeCase{"nothing found", shortestOf(f, K::Found, 80, 100, 5), nothing, K::Found, 80, 100, 5},
             MergeCase{"a proof replaces a route", shortestOf(f, K::Found, 80, 100, 5),
                       shortestOf(f, K::Shortest, 78, 50, 30), K::Shortest, 78, 50, 30},
             MergeCase{"a proof stays", shortestOf(f, K::Shortest, 78, 50, 30), shortestOf(f, K::Found, 70, 900, 99),
                       K::Shortest, 78, 50, 30},
             MergeCase{"a proof of no win stays", shortestOf(f, K::CannotBeWon, 0, 50, 30),
                       shortestOf(f, K::Undecided, 0, 900, 99), K::CannotBeWon, 0, 50, 30},
             MergeCase{"a shorter route is kept", shortestOf(f, K::Found, 80, 100, 5),
                       shortestOf(f, K::Found, 75, 200, 30), K::Found, 75, 200, 30},
             MergeCase{"a longer route is not, but the larger budget is", shortestOf(f, K::Found, 80, 100, 5),
                       shortestOf(f, K::Found, 85, 200, 30), K::Found, 80, 200, 30},
             MergeCase{"a route beats no route", shortestOf(f, K::Undecided, 0, 900, 30),
                       shortestOf(f, K::Found, 85, 100, 5), K::Found, 85, 900, 30},
             MergeCase{"no route does not beat a route", shortestOf(f, K::Found, 85, 100, 5),
                       shortestOf(f, K::Undecided, 0, 50, 60), K::Found, 85, 100, 60},
         }) {
        const FieldShortest merged = mergeShortest(c.kept, c.found);
        EXPECT_EQ(merged.field, f) << c.name;
        EXPECT_EQ(merged.kind, c.kind) << c.name;
        EXPECT_EQ(merged.ticks, c.ticks) << c.name;
        // The route text is built from the ticks, so this shows that route and ticks come from the
        // same answer: when 80 is kept over 85, the route must be the one for 80.
        EXPECT_EQ(merged.route, c.ticks > 0 ? routeOf(c.ticks) : "") << c.name;
        EXPECT_EQ(merged.budget.states, c.states) << c.name;
        // The table gives seconds, while the budget holds milliseconds: 30 in a row stands for
        // 30000.
        EXPECT_EQ(merged.budget.timeLimitMs, c.seconds * 1000) << c.name;
    }
}

TEST(FieldShortest, IsWorthSearchingAgainOnlyWhenNotFinalAndUnderALargerBudget) {
    // The two budgets differ in time alone, 30 s against 5 s; both allow 400 * 2^20 = 419430400
    // bytes. What separates them below is therefore the time limit.
    const ShortestBudget background{16'000'000, std::uint64_t{400} << 20, 30'000};
    const ShortestBudget editor{16'000'000, std::uint64_t{400} << 20, 5'000};
    EXPECT_TRUE(FieldShortest{}.worthSearching(editor)) << "nothing known";
    for (const K final : {K::Shortest, K::CannotBeWon}) {
        // A final answer found with as little as 10 states and 1 s is still not searched again
        // under the far larger background budget, because more searching cannot change a proof.
        const FieldShortest small = shortestOf(fieldKey(1), final, final == K::Shortest ? 40 : 0, 10, 1);
        EXPECT_TRUE(small.final());
        EXPECT_FALSE(small.worthSearching(background)) << shortestWord(final);
    }
    for (const K open : {K::Found, K::Undecided}) {
        FieldShortest answer = shortestOf(fieldKey(1), open, open == K::Found ? 40 : 0);
        answer.budget = editor;
        EXPECT_FALSE(answer.final());
        EXPECT_TRUE(answer.worthSearching(background)) << "more time: " << shortestWord(open);
        EXPECT_FALSE(answer.worthSearching(editor)) << "the same budget: " << shortestWord(open);
        answer.budget = background;
        EXPECT_FALSE(answer.worthSearching(background)) << shortestWord(open);
        EXPECT_FALSE(answer.worthSearching(editor)) << "a smaller budget: " << shortestWord(open);
        // One part of the budget being larger is enough: a single extra state makes the search
        // worthwhile although the time falls from 30 s to 1 ms.
        EXPECT_TRUE(answer.worthSearching({background.states + 1, background.memoryBytes, 1}))
            << "more states, less time: " << shortestWord(open);
    }
}

}  // namespace
}  // namespace kiemurala
