#include "solve/Generator.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "model/Geometry.h"
#include "model/RuleText.h"
#include "solve/GameStepSolver.h"

namespace kiemurala {

namespace {

// splitmix64: spreads a seed over all 64 bits.
std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// PCG32 (XSH RR): small, fast and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(0), increment_((splitMix(seed ^ 0x5851F42D4C957F2Dull) << 1) | 1u) {
        next();
        state_ += splitMix(seed);
        next();
    }
    std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ull + increment_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        const auto rotation = static_cast<std::uint32_t>(old >> 59);
        return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
    }
    // A whole number from `low` to `high`, both included.
    int between(int low, int high) {
        const auto span = static_cast<std::uint64_t>(high - low + 1);
        return low + static_cast<int>((static_cast<std::uint64_t>(next()) * span) >> 32);
    }
    bool chance(int percent) { return between(1, 100) <= percent; }

private:
    std::uint64_t state_;
    std::uint64_t increment_;
};

// A small picture of letters (as in the library's maps: . O K P T U), row by row.
using Pattern = std::vector<std::string>;

// The pattern turned a quarter clockwise, `turns` times.
Pattern turned(Pattern pattern, int turns) {
    for (int t = 0; t < turns % 4; ++t) {
        Pattern next(pattern[0].size(), std::string(pattern.size(), '.'));
        for (std::size_t r = 0; r < pattern.size(); ++r)
            for (std::size_t c = 0; c < pattern[r].size(); ++c) next[c][pattern.size() - 1 - r] = pattern[r][c];
        pattern = std::move(next);
    }
    return pattern;
}

// What a grade asks for.
struct Recipe {
    int width = 0, height = 0;  // the part of the field used, from the top-left corner
    int fastest = 0, slowest = 0;
    int leastGrowth = 0, mostGrowth = 0;
    int fewestPockets = 0, mostPockets = 0;
    int fewestMen = 0, mostMen = 0;
    int roomPercent = 0;  // the chance of a brick gate
    bool candyInRoom = false;
    int fewestCorridors = 0, mostCorridors = 0;
    int fewestWalls = 0, mostWalls = 0;
};

Recipe recipeFor(Grade grade) {
    switch (grade) {
        case Grade::Helppo:
            return {34, 22, 220, 250, 9, 12, 1, 2, 0, 0, 0, false, 0, 1, 1, 3};
        case Grade::Keskitaso:
            return {42, 28, 170, 200, 11, 15, 1, 1, 1, 1, 40, false, 1, 1, 2, 3};
        case Grade::Vaikea:
            break;
    }
    return {46, 30, 120, 150, 12, 15, 1, 1, 1, 2, 100, true, 1, 1, 2, 4};
}

class Drawing {
public:
    Drawing(Random& random, int width, int height)
        : random_(random),
          width_(width),
          height_(height),
          rows_(FieldRows, std::string(FieldColumns, '.')),
          taken_(FieldRows, std::vector<bool>(FieldColumns, false)) {
        // The worm a new game lays, and room before it to start.
        rows_[1][1] = 'S';
        rows_[1][2] = 'S';
        rows_[1][3] = 'H';
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 14; ++c) taken_[r][c] = true;
    }

    // Puts the pattern somewhere free, a free cell all round it and away from
    // the border; false when no place was found.
    bool place(const Pattern& pattern) {
        const int h = static_cast<int>(pattern.size());
        const int w = static_cast<int>(pattern[0].size());
        if (w + 2 > width_ || h + 2 > height_) return false;
        for (int tries = 0; tries < 80; ++tries) {
            const int x = random_.between(1, width_ - w - 1);
            const int y = random_.between(1, height_ - h - 1);
            if (!free(x - 1, y - 1, w + 2, h + 2)) continue;
            for (int r = y - 1; r <= y + h; ++r)
                for (int c = x - 1; c <= x + w; ++c) taken_[r][c] = true;
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) rows_[y + r][x + c] = pattern[r][c];
            return true;
        }
        return false;
    }

    // The field file a save would write: column by column, then the settings.
    std::string bytes(std::int32_t winLength, std::int32_t interval) const {
        std::string text;
        text.reserve(FieldColumns * FieldRows * 3 + 16);
        for (int c = 0; c < FieldColumns; ++c)
            for (int r = 0; r < FieldRows; ++r) {
                switch (rows_[r][c]) {
                    case 'S':
                    case 'H':
                        text += '1';
                        break;
                    case 'O':
                        text += '2';
                        break;
                    case 'P':
                        text += '3';
                        break;
                    case 'T':
                        text += '4';
                        break;
                    case 'U':
                        text += '7';
                        break;
                    case 'K':
                        text += '8';
                        break;
                    default:
                        break;
                }
                text += "\r\n";
            }
        text += std::to_string(winLength) + "\r\n" + std::to_string(interval) + "\r\n";
        return text;
    }

private:
    bool free(int x, int y, int w, int h) const {
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c)
                if (r < 0 || c < 0 || r >= FieldRows || c >= FieldColumns || taken_[r][c]) return false;
        return true;
    }

    Random& random_;
    int width_, height_;
    std::vector<std::string> rows_;
    std::vector<std::vector<bool>> taken_;
};

// A pocket of blocks two cells wide, open on one side, with candy at its bottom.
Pattern pocket(Random& random) {
    Pattern p{"P..P", "P..P", "P..P", "PPPP"};
    p[static_cast<std::size_t>(random.between(1, 2))][static_cast<std::size_t>(random.between(1, 2))] = 'K';
    return turned(p, random.between(0, 3));
}

// A man with room all round him to be encircled.
Pattern man() {
    return {"...", ".U.", "..."};
}

// A corridor one cell wide between two walls, with an apple in it.
Pattern corridor(Random& random) {
    const int length = random.between(6, 14);
    Pattern p{std::string(length, 'P'), std::string(length, '.'), std::string(length, 'P')};
    p[1][static_cast<std::size_t>(random.between(1, length - 2))] = 'O';
    return turned(p, random.between(0, 1));
}

Pattern wall(Random& random) {
    return turned({std::string(static_cast<std::size_t>(random.between(4, 12)), 'P')}, random.between(0, 1));
}

// A room walled with blocks whose gate is a brick: the food inside is reached
// only by shooting the gate. Returns the room and the growth inside it.
std::pair<Pattern, int> room(Random& random, bool candy) {
    const int inner = random.between(6, 9);
    const int innerHeight = random.between(3, 5);
    Pattern p(static_cast<std::size_t>(innerHeight + 2), std::string(static_cast<std::size_t>(inner + 2), 'P'));
    for (int r = 1; r <= innerHeight; ++r)
        for (int c = 1; c <= inner; ++c) p[r][c] = '.';
    // The gate, in the middle part of the bottom wall before turning.
    p[static_cast<std::size_t>(innerHeight + 1)][static_cast<std::size_t>(random.between(2, inner - 1))] = 'T';
    int growth = 0;
    auto put = [&](char letter) {
        for (;;) {
            const int r = random.between(1, innerHeight), c = random.between(1, inner);
            if (p[r][c] != '.') continue;
            p[r][c] = letter;
            return;
        }
    };
    const int apples = random.between(candy ? 0 : 1, candy ? 1 : 2);
    for (int a = 0; a < apples; ++a) put('O');
    growth += apples;
    if (candy) {
        put('K');
        growth += 3;
    }
    return {turned(p, random.between(0, 3)), growth};
}

// The win length (2) or the interval (1), counted from the end of a field file.
std::int32_t settingOf(const std::string& bytes, int fromEnd) {
    std::size_t end = bytes.size();
    for (int line = 0; line < fromEnd; ++line) end = bytes.rfind("\r\n", end - 1);
    const std::size_t start = bytes.rfind("\r\n", end - 1) + 2;
    return static_cast<std::int32_t>(std::stoi(bytes.substr(start, end - start)));
}

}  // namespace

std::string drawField(std::uint64_t seed, Grade grade, int attempt) {
    Random random(splitMix(seed) ^ splitMix(static_cast<std::uint64_t>(grade) * 0x100000001B3ull + 17) ^
                  splitMix(static_cast<std::uint64_t>(attempt) + 0xA5A5A5A5ull));
    const Recipe recipe = recipeFor(grade);
    Drawing drawing(random, recipe.width, recipe.height);
    const int interval = random.between(recipe.fastest / 10, recipe.slowest / 10) * 10;
    const int target = random.between(recipe.leastGrowth, recipe.mostGrowth);
    int growth = 0;

    // The bigger pieces first, while there is room for them.
    if (random.chance(recipe.roomPercent)) {
        auto [pattern, inside] = room(random, recipe.candyInRoom);
        if (drawing.place(pattern)) growth += inside;
    }
    const int men = random.between(recipe.fewestMen, recipe.mostMen);
    for (int m = 0; m < men; ++m)
        if (drawing.place(man())) growth += 2;
    const int pockets = random.between(recipe.fewestPockets, recipe.mostPockets);
    for (int p = 0; p < pockets; ++p)
        if (drawing.place(pocket(random))) growth += 3;
    const int corridors = random.between(recipe.fewestCorridors, recipe.mostCorridors);
    for (int c = 0; c < corridors; ++c)
        if (drawing.place(corridor(random))) growth += 1;
    const int walls = random.between(recipe.fewestWalls, recipe.mostWalls);
    for (int w = 0; w < walls; ++w) drawing.place(wall(random));
    // Apples in the open make up the rest, at least two of them.
    for (int a = 0; a < 2 || growth < target; ++a)
        if (drawing.place({"O"}))
            ++growth;
        else if (a > 60)
            break;
    return drawing.bytes(3 + growth, interval);
}

GenerateResult generateField(std::uint64_t seed, Grade grade, std::stop_token stop) {
    GenerateResult result;
    std::uint64_t statesLeft = GenerateTotalStates;
    for (int attempt = 0; attempt < GenerateAttempts && statesLeft > 0; ++attempt) {
        if (stop.stop_requested()) {
            result.cancelled = true;
            result.error = KIEMURALA_TEXT("Rules", "Kentän luominen keskeytettiin.");
            return result;
        }
        ++result.attemptsTried;
        std::string bytes = drawField(seed, grade, attempt);
        SolveOptions options;
        options.stateBudget = std::min(GenerateStateBudget, statesLeft);
        // Only the state budget bounds the work, so the answer is the same on every machine.
        options.timeLimit = std::chrono::minutes(10);
        options.stop = stop;
        // Graded by the route that the guided search over the real game finds
        // first, as fields always were: a seed gives the field it always gave.
        SolveResult solved = solveFieldByGame(bytes, options);
        statesLeft -= std::min(statesLeft, std::max<std::uint64_t>(solved.statesSeen, 1));
        if (solved.verdict != SolveVerdict::Won) continue;
        const GradeMeasure measure = measureField(bytes, solved.route, solved.ticks);
        if (measuredGrade(measure) != grade) continue;
        GeneratedField& field = result.field;
        field.seed = seed;
        field.grade = grade;
        field.attempt = attempt;
        field.measure = measure;
        field.winLength = settingOf(bytes, 2);
        field.interval = measure.interval;
        field.route = std::move(solved.route);
        field.ticks = solved.ticks;
        field.bytes = std::move(bytes);
        return result;
    }
    result.cancelled = stop.stop_requested();
    result.error = result.cancelled
                       ? KIEMURALA_TEXT("Rules", "Kentän luominen keskeytettiin.")
                       : fillText(KIEMURALA_TEXT("Rules", "Siemenestä ei syntynyt voitettavaa kenttää %1 yrityksellä."),
                                  {std::to_string(result.attemptsTried)});
    return result;
}

}  // namespace kiemurala
