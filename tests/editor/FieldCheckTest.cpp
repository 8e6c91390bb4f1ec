/*
 * Checks `checkField` against small drawn fields and the real starting field. Each row of `Cases`
 * is turned into a `Field` by `build`, goes through `checkField` with its heading and its two
 * settings as text, and the result is compared with the verdict, growth and findings written in
 * the same row. The plain tests at the end cover what the table leaves out: full finding texts,
 * the wording of the verdict, and that the check leaves the field as it was.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/FieldCheck.h"
#include "editor/FieldFile.h"
#include "model/Direction.h"
#include "model/Kind.h"
#include "model/StartingField.h"
#include "support/FieldBuilders.h"

namespace kiemurala {

// Stands outside the unnamed namespace because GoogleTest finds printers through the namespace of
// the argument's type, and that lookup does not see into an unnamed one. It is also used for each
// element when a vector of cells is printed.
inline void PrintTo(CheckCell c, std::ostream* os) {
    *os << "(" << c.column << ", " << c.row << ")";
}

namespace {

// Compared with the finding at the same index, so a row must list its findings in the order the
// check reports them.
struct ExpectedFinding {
    Severity severity;
    // Only a prefix is compared, so a row can stop before wording it does not care about.
    const char* textStart;  // the finding's text begins so
    // Compared whole and in order; an empty list means the finding must name no cells. The order
    // is not that of placing: men placed at (66, 40) and then (65, 39) are expected as (65, 39),
    // (66, 40).
    std::vector<CheckCell> cells;
};

// A small field drawn from column 1, row 1 down: H the head (its two segments
// lie left of it), O apple, K candy, P block, T brick, U man, "." empty.
struct CheckCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Rows may differ in length; cells past the end of a row stay empty. A map without H gives a
    // field without a worm.
    std::vector<std::string> map;
    // Settings are text, not numbers, so that rows can pass input such as "1O", "$7" or an empty
    // string.
    std::string winLength = "19";
    std::string interval = "200";
    // Reaches cells far from the drawn corner, such as (66, 40), or puts a second object on a cell
    // the map has already filled.
    std::vector<std::pair<std::int32_t, CheckCell>> extra{};  // objects beyond the map
    // Handed to the check only. It does not turn the worm, whose body stays to the left of the
    // head even when the heading is "alas".
    std::string heading = std::string(Direction::Right);
    // What the check must find.
    bool canBeWon = true;
    // An apple adds 1, a candy 3 and an encircled man 2, counting only what can be reached. For
    // "..H..OK" that is 1 + 3 = 4, so the three-segment worm can get to 7, just the "$7" that row
    // asks for.
    std::int64_t mostGrowth = 0;
    std::vector<ExpectedFinding> findings{};
};

// Without this, GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Letters it does not know, 'H' among them, count as empty, so a mistyped letter in a map leaves a
// gap and raises no error.
std::int32_t kindOf(char letter) {
    switch (letter) {
        case 'O':
            return Kind::Apple;
        case 'K':
            return Kind::Candy;
        case 'P':
            return Kind::Block;
        case 'T':
            return Kind::Brick;
        case 'U':
            return Kind::Man;
        default:
            return Kind::None;
    }
}

// Cells count from 1 and are not shifted to 0, so cell (1, 1) lies at (CellSize, CellSize), one
// cell in from the origin.
Point pixelsOf(CheckCell c) {
    return {c.column * CellSize, c.row * CellSize};
}

// Creates objects row by row, left to right, and the extra ones last.
void build(Field& field, const CheckCase& c) {
    for (std::size_t r = 0; r < c.map.size(); ++r)
        for (std::size_t col = 0; col < c.map[r].size(); ++col) {
            const CheckCell cell{static_cast<int>(col) + 1, static_cast<int>(r) + 1};
            const char letter = c.map[r][col];
            // Tested before `kindOf`, which would take H for an empty cell. H needs two columns to
            // its left: at column 3 the body takes columns 2 and 1.
            if (letter == 'H') {
                // The head goes first in the list, then the segments towards the tail.
                testing::layWorm(field, {pixelsOf(cell), pixelsOf({cell.column - 1, cell.row}),
                                         pixelsOf({cell.column - 2, cell.row})});
            } else if (kindOf(letter) != Kind::None) {
                testing::place(field, kindOf(letter), pixelsOf(cell));
            }
        }
    for (const auto& [kind, cell] : c.extra) testing::place(field, kind, pixelsOf(cell));
}

using W = ExpectedFinding;
// In the table, a row expects `canBeWon` to be false exactly when it lists a finding of this
// severity.
constexpr Severity Lost = Severity::CannotBeWon;
constexpr Severity Warn = Severity::Warning;

// Rows are filled by position, so a new member in `CheckCase` must go at the end or every row
// shifts. Rows about food or men that yield no growth mostly ask for length 3, which the worm
// already has; the field then stays winnable, at the price of one extra warning that comes first.
// A man counts only if the eight cells around him are on the field and can be taken: at (65, 39)
// his ring just fits, at (66, 40) it does not. Two men may share ring cells: at (4, 3) and (6, 3)
// both count, giving 2 + 2.
const std::vector<CheckCase> Cases{
    // The settings.
    {"OneAppleForALengthOfFour", {"..H..O"}, "4", "200", {}, "oikealle", true, 1, {}},
    {"WinLengthAboveThreePlusTheMostGrowth",
     {"..H..O"},
     "5",
     "200",
     {},
     "oikealle",
     false,
     1,
     {{Lost, "Voittoon tarvitaan pituus 5, mutta mato voi kasvaa vain pituuteen 4.", {}}}},
    {"EmptyFieldWithTheDefaultWinLength",
     {"..H"},
     "19",
     "200",
     {},
     "oikealle",
     false,
     0,
     {{Lost, "Voittoon tarvitaan pituus 19", {}}}},
    {"WinLengthOfThreeIsWonAtTheFirstTick",
     {"..H"},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}}},
    {"WinLengthOfTwo", {"..H..O"}, "2", "200", {}, "oikealle", false, 1, {{Lost, "Voittoon tarvittava pituus 2", {}}}},
    {"WinLengthNegative",
     {"..H..O"},
     "-7",
     "200",
     {},
     "oikealle",
     false,
     1,
     {{Lost, "Voittoon tarvittava pituus -7 on alle 3", {}}}},
    {"WinLengthNotANumber",
     {"..H..O"},
     "1O",
     "200",
     {},
     "oikealle",
     false,
     1,
     {{Lost, "Voittoon tarvittava pituus \"1O\" ei ole luku", {}}}},
    {"WinLengthInHexadecimal", {"..H..OK"}, "$7", "200", {}, "oikealle", true, 4, {}},
    {"IntervalZero", {"..H..O"}, "4", "0", {}, "oikealle", false, 1, {{Lost, "Madon nopeus on 0 ms", {}}}},
    {"IntervalNegative", {"..H..O"}, "4", "-200", {}, "oikealle", false, 1, {{Lost, "Madon nopeus on -200 ms", {}}}},
    {"IntervalNotANumber",
     {"..H..O"},
     "4",
     "",
     {},
     "oikealle",
     false,
     1,
     {{Lost, "Madon nopeus \"\" ei ole luku", {}}}},
    {"IntervalOfOneMillisecond", {"..H..O"}, "4", "1", {}, "oikealle", true, 1, {}},
    {"NoWormAtAll",
     {".....O"},
     "3",
     "200",
     {},
     "oikealle",
     false,
     0,
     {{Lost, "Kentällä ei ole matoa.", {}},
      {Warn, "Voittoon tarvittava pituus on 3", {}},
      {Warn, "Omenoita, joihin mato ei pääse: 1", {{6, 1}}}}},

    // Food.
    {"AppleBehindBlocks",
     {"..H.....", ".....PPP", ".....POP", ".....PPP"},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}, {Warn, "Omenoita, joihin mato ei pääse: 1", {{7, 3}}}}},
    {"CandyBehindBlocksAndMen",
     {"..H.....", ".....PUP", ".....PKP", ".....PPP"},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}},
      {Warn, "Karkkeja, joihin mato ei pääse: 1", {{7, 3}}},
      {Warn, "Ukkoja, joita ei voi saartaa: 1", {{7, 2}}}}},
    {"AppleBehindBricksCounts",
     {"..H.....", ".....TTT", ".....TOT", ".....TTT"},
     "4",
     "200",
     {},
     "oikealle",
     true,
     1,
     {{Warn, "Ruokaa vain tiilien takana", {{7, 3}}}}},
    {"AppleBehindADiagonalGapIsShutIn",
     {"..H.....", "......P.", ".....POP", "......P."},
     "4",
     "200",
     {},
     "oikealle",
     false,
     0,
     {{Lost, "Voittoon tarvitaan pituus 4", {}}, {Warn, "Omenoita, joihin mato ei pääse: 1", {{7, 3}}}}},
    {"TwoApplesOnOneCellCountTwice", {"..H..O"}, "5", "200", {{Kind::Apple, {6, 1}}}, "oikealle", true, 2, {}},

    // Men.
    {"ManWithAFreeRing", {"..H....", ".......", ".....U.", "......."}, "5", "200", {}, "oikealle", true, 2, {}},
    {"ManOnTheFieldsLeftEdge",
     {"..H", "...", "U..", "..."},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}, {Warn, "Ukkoja, joita ei voi saartaa: 1", {{1, 3}}}}},
    {"ManOnTheFieldsTopEdge",
     {"..H..U"},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}, {Warn, "Ukkoja, joita ei voi saartaa: 1", {{6, 1}}}}},
    {"MenInTheBottomRightCornerAndBesideIt",
     {"..H"},
     "3",
     "200",
     {{Kind::Man, {66, 40}}, {Kind::Man, {65, 39}}},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}, {Warn, "Ukkoja, joita ei voi saartaa: 2", {{65, 39}, {66, 40}}}}},
    {"ManOneCellInFromTheEdgeCanBeEncircled", {"..H"}, "5", "200", {{Kind::Man, {65, 39}}}, "oikealle", true, 2, {}},
    {"TwoMenSideBySide",
     {"..H....", ".......", "....UU.", "......."},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}, {Warn, "Ukkoja, joita ei voi saartaa: 2", {{5, 3}, {6, 3}}}}},
    {"TwoMenDiagonallyTouching",
     {"..H....", "....U..", ".....U.", "......."},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}, {Warn, "Ukkoja, joita ei voi saartaa: 2", {{5, 2}, {6, 3}}}}},
    {"MenTwoCellsApartBothCount",
     {"..H....", ".......", "...U.U.", "......."},
     "7",
     "200",
     {},
     "oikealle",
     true,
     4,
     {}},
    {"ManWithABlockOnHisRing",
     {"..H....", "......P", ".....U.", "......."},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}, {Warn, "Ukkoja, joita ei voi saartaa: 1", {{6, 3}}}}},
    {"ManWithABrickOnHisRing",
     {"..H....", "......T", ".....U.", "......."},
     "5",
     "200",
     {},
     "oikealle",
     true,
     2,
     {{Warn, "Ukkoja vain tiilien takana", {{6, 3}}}}},
    {"ManWhoseRingIsWalledInByBlocks",
     {"..H......", "...PPPPP.", "...P...P.", "...P.U.P.", "...P...P.", "...PPPPP."},
     "3",
     "200",
     {},
     "oikealle",
     true,
     0,
     {{Warn, "Voittoon tarvittava pituus on 3", {}}, {Warn, "Ukkoja, joita ei voi saartaa: 1", {{6, 4}}}}},
    {"ManWhoseRingIsWalledInByBricks",
     {"..H......", "...TTTTT.", "...T...T.", "...T.U.T.", "...T...T.", "...TTTTT."},
     "5",
     "200",
     {},
     "oikealle",
     true,
     2,
     {{Warn, "Ukkoja vain tiilien takana", {{6, 4}}}}},

    // The start.
    {"BlockRightInFrontOfTheHead",
     {"..HP.O"},
     "4",
     "200",
     {},
     "oikealle",
     true,
     1,
     {{Warn, "Heti madon pään edessä on palikka.", {{4, 1}}}}},
    {"AppleInFrontOfAHeadGoingDown",
     {"..H", "..O"},
     "4",
     "200",
     {},
     "alas",
     true,
     1,
     {{Warn, "Heti madon pään edessä on omena.", {{3, 2}}}}},
    {"NothingInFrontWhenTheObjectIsBesideTheHeading", {"..H", "..O"}, "4", "200", {}, "oikealle", true, 1, {}},
};

class FieldCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FieldCheckTest, FindsWhatTheFieldHolds) {
    const CheckCase& c = GetParam();
    testing::FakePort port;
    Field field;
    build(field, c);
    const FieldCheckResult result = checkField(field, c.heading, c.winLength, c.interval);

    EXPECT_EQ(result.canBeWon(), c.canBeWon);
    EXPECT_EQ(result.mostGrowth, c.mostGrowth);
    // Must be an ASSERT, since the loop below indexes the found list by the expected count. The
    // lambda runs only on failure and lists the texts actually found.
    ASSERT_EQ(result.findings.size(), c.findings.size()) << [&] {
        std::string all;
        for (const Finding& f : result.findings) all += "\n  " + f.text;
        return all;
    }();
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        const Finding& found = result.findings[i];
        const ExpectedFinding& wanted = c.findings[i];
        EXPECT_EQ(found.severity, wanted.severity) << i << ": " << found.text;
        // `rfind` from position 0 can match only at the very start, so this is a "begins with"
        // test.
        EXPECT_EQ(found.text.rfind(wanted.textStart, 0), 0u) << i << ": " << found.text;
        EXPECT_EQ(found.cells, wanted.cells) << i << ": " << found.text;
    }
}

// The lambda names each test after its row instead of its index.
INSTANTIATE_TEST_SUITE_P(Fields, FieldCheckTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The field on screen when the game starts: 14 apples, 2 candies and 11 men,
// all within reach; four apples and three men need bricks shot first.
TEST(FieldCheck, TheStartingFieldCanBeWon) {
    Field field;
    // Lays the worm too, so none is added here.
    createStartingField(field);
    const FieldCheckResult result = checkField(field, Direction::Right, "19", "200");
    EXPECT_TRUE(result.canBeWon());
    // 14 + 6 + 22 = 42; with the starting length of 3 this gives the 45 in the verdict. Food and
    // men behind bricks are included, as bricks can be shot away.
    EXPECT_EQ(result.mostGrowth, 14 + 2 * 3 + 11 * 2);
    EXPECT_EQ(verdictText(result), "Kentän voi voittaa: mato voi kasvaa pituuteen 45.");
    ASSERT_EQ(result.findings.size(), 2u);
    // Here the whole text is compared, with its closing count, which matches the number of cells
    // listed below.
    EXPECT_EQ(result.findings[0].text, "Ruokaa vain tiilien takana (ammu tie auki): 4");
    EXPECT_EQ(result.findings[0].cells, (std::vector<CheckCell>{{14, 9}, {14, 10}, {17, 10}, {17, 11}}));
    EXPECT_EQ(result.findings[1].text, "Ukkoja vain tiilien takana (ammu tie auki): 3");
    EXPECT_EQ(result.findings[1].cells, (std::vector<CheckCell>{{24, 16}, {26, 16}, {28, 16}}));
    for (const Finding& finding : result.findings) EXPECT_EQ(finding.severity, Severity::Warning);
}

TEST(FieldCheck, TheVerdictOfAnUnwinnableField) {
    Field field;
    // The worm is laid so that its absence is not the cause: with nothing to eat it stays at 3,
    // short of 19.
    testing::layWorm(field, {{40, 20}, {30, 20}, {20, 20}});
    const FieldCheckResult result = checkField(field, Direction::Right, "19", "200");
    EXPECT_FALSE(result.canBeWon());
    EXPECT_EQ(verdictText(result), "Kenttää ei voi voittaa.");
}

// The check only looks: the field holds the same objects, in the same places, afterwards.
TEST(FieldCheck, ChangesNothingOnTheField) {
    Field field;
    createStartingField(field);
    // Both writes get the same 19 and 200, so a difference in the text can come only from the
    // field.
    const std::string before = FieldFile::write(field, 19, 200);
    const std::size_t count = field.size();
    (void)checkField(field, Direction::Right, "19", "200");
    EXPECT_EQ(FieldFile::write(field, 19, 200), before);
    // Compared apart from the text, to notice an added or removed object even where the text would
    // not show it.
    EXPECT_EQ(field.size(), count);
}

}  // namespace
}  // namespace kiemurala
