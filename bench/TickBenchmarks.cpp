// The movement tick and the fireball tick of the rules, each printed beside the
// same tick of the reference game, which answers every question by walking the
// whole object list. The closing lines hold the rules to their cost bounds.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchFields.h"
#include "BenchPort.h"
#include "model/Kind.h"
#include "play/Game.h"
#include "reference/ObjectPlan.h"
#include "reference/ReferenceGame.h"

namespace kiemurala::bench {
namespace {

// The rules as the window runs them.
struct Fast {
    using Handle = ObjectId;
    // Declared before the game because members are built in the order they are declared, and the
    // game is built from the port.
    BenchPort port;
    Game game{port};

    Handle build(const reference::ObjectPlan& plan) { return reference::build(game.field(), plan); }
    void move(Handle handle, Point to) { game.field().setPosition(handle, to); }
    // Needs a worm on the field, since the head is dereferenced unasked. Only the movement tick
    // calls it, so the fireball ticks can run on a field without a worm.
    Point headPosition() const { return game.field().position(*game.field().head()); }
    std::size_t fireballsInFlight() const { return game.field().countOfKind(Kind::Fireball); }
};

// The reference game.
struct Slow {
    using Handle = reference::ReferenceObject*;
    BenchPort port;
    reference::ReferenceGame game{port};

    Handle build(const reference::ObjectPlan& plan) { return reference::build(game, plan); }
    void move(Handle handle, Point to) { game.setPosition(handle, to.x, to.y); }
    Point headPosition() const { return {game.Pala1()->Left, game.Pala1()->Top}; }
    // Counted by walking the whole object list, which is affordable because the benchmarks ask
    // only after their timed loop.
    std::size_t fireballsInFlight() const {
        std::size_t n = 0;
        for (const auto& object : game.Components()) n += object->Tag == Kind::Fireball ? 1 : 0;
        return n;
    }
};

// Play mode on the layout, with a win length the worm is past: its collisions
// are ignored and it never wins, so every tick is like the one before.
template <class Side>
std::unique_ptr<Side> start(const Layout& layout) {
    auto side = std::make_unique<Side>();
    side->game.FormCreate();
    for (const auto& plan : layout.objects) side->build(plan);
    side->game.state().Pituus = layout.length;
    side->game.AloitaPeli(0, 200);
    return side;
}

// Drives the worm round the layout's closed loop, one cell a tick, and checks only at the end that
// it is where the count of ticks says.
template <class Side>
void movementTick(benchmark::State& state, Layout (*makeLayout)()) {
    const Layout layout = makeLayout();
    auto side = start<Side>(layout);
    const std::size_t size = layout.loop.cells.size();
    std::size_t head = layout.headIndex;
    for (auto _ : state) {
        // The heading belongs to the cell the head is leaving, so it must be set before the tick.
        // With a loop of 4 cells and the head at index 3, the tick runs with headings[3], the
        // index wraps to 0, and the head should then stand on cells[0].
        side->game.state().Suunta = layout.loop.headings[head];
        side->game.Timer1Timer();
        head = (head + 1) % size;
    }
    // Checked after the loop, so it costs no measured time. A run marked with an error leaves no
    // time in TimesReporter, and the ratios that need it are not printed.
    if (side->port.boxes != 0 || side->game.state().Pituus != layout.length ||
        !(side->headPosition() == layout.loop.cells[head]))
        state.SkipWithError("the worm left its loop or the game changed");
}

template <class Side>
void fireballTick(benchmark::State& state, Layout (*makeLayout)()) {
    const Layout layout = makeLayout();
    auto side = start<Side>(layout);
    const auto flying = fireballs(static_cast<std::size_t>(state.range(0)));
    // Kept in the order of the plans: handles[i] must stay the fireball built from flying[i], or
    // the reset below would put fireballs in each other's places.
    std::vector<typename Side::Handle> handles;
    for (const auto& plan : flying) handles.push_back(side->build(plan));
    for (auto _ : state) {
        side->game.TuliPalloTimerTimer();
        // Putting the fireballs back is work of the benchmark, not of the tick, so it is kept off
        // the clock.
        state.PauseTiming();
        // Back to where they were launched, so every tick flies the same way.
        for (std::size_t i = 0; i < handles.size(); ++i) side->move(handles[i], {flying[i].left, flying[i].top});
        state.ResumeTiming();
    }
    // The count covers all fireballs on the field, so the layout itself must hold none; one lost
    // or added during the run shows as a difference.
    if (side->port.boxes != 0 || side->fireballsInFlight() != handles.size())
        state.SkipWithError("a fireball hit something or failed");
    // Gives the number of fireballs as N to the curve that Complexity() fits in the scaling
    // benchmark.
    state.SetComplexityN(state.range(0));
}

// Remembers each benchmark's CPU time per iteration while printing as usual;
// with repetitions, their median.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the full benchmark name, arguments included. The times come in the unit each
    // benchmark was registered with, so they are nanoseconds only as long as each registration
    // asks for kNanosecond.
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // Without repetitions this is the time that stands. Repetitions of 10, 20 and 30 ns
            // overwrite each other and leave 30, until the median, 20, replaces it; from then on
            // the name is in medians_ and single runs no longer touch it.
            if (run.run_type == Run::RT_Iteration && medians_.count(run.benchmark_name()) == 0)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
            // Other aggregates, such as the mean or the fitted complexity, are passed over. The
            // key is run_name, because benchmark_name() of an aggregate has the aggregate's name
            // appended and would not match in ratio().
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_.insert(run.run_name.str());
                nanoseconds[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void ratio(const char* what, const std::string& numerator, const std::string& denominator,
               double bound = 0.0) const {
        const auto a = nanoseconds.find(numerator);
        const auto b = nanoseconds.find(denominator);
        // A benchmark that was filtered out or failed has no time, so its line is left out rather
        // than printed with a made-up value.
        if (a == nanoseconds.end() || b == nanoseconds.end() || b->second <= 0.0) return;
        const double r = a->second / b->second;
        // A bound of 0 means none. With a bound of 3.0, 240 ns over 100 ns prints 2.40 and holds,
        // while 310 over 100 prints 3.10 and BROKEN. The verdict is only printed; the exit code
        // stays the same.
        if (bound > 0.0)
            std::printf("%-58s %10.2f  (bound %.1f: %s)\n", what, r, bound, r <= bound ? "holds" : "BROKEN");
        else
            std::printf("%-58s %10.2f\n", what, r);
    }

private:
    std::set<std::string> medians_;
};

// No worm and no objects: the fireballs fly alone.
Layout noField() {
    // Fit for the fireball tick only: the movement tick takes its index modulo the length of the
    // loop, which must not be zero.
    return {};
}

void registerAll() {
    using benchmark::kNanosecond;
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("MovementTick/empty/fast", movementTick<Fast>, &emptyField)->Unit(kNanosecond);
    RegisterBenchmark("MovementTick/empty/reference", movementTick<Slow>, &emptyField)->Unit(kNanosecond);
    RegisterBenchmark("MovementTick/packed/fast", movementTick<Fast>, &packedField)->Unit(kNanosecond);
    RegisterBenchmark("MovementTick/packed/reference", movementTick<Slow>, &packedField)->Unit(kNanosecond);

    // Arg(500) adds "/500" to the registered name, which is why main asks for
    // "FireballTick/empty/fast/500". A name changed here must be changed there too, or its ratio
    // silently disappears.
    RegisterBenchmark("FireballTick/empty/fast", fireballTick<Fast>, &noField)->Arg(500)->Unit(kNanosecond);
    RegisterBenchmark("FireballTick/empty/reference", fireballTick<Slow>, &noField)->Arg(500)->Unit(kNanosecond);
    RegisterBenchmark("FireballTick/packed/fast", fireballTick<Fast>, &packedField)->Arg(500)->Unit(kNanosecond);
    RegisterBenchmark("FireballTick/packed/reference", fireballTick<Slow>, &packedField)->Arg(500)->Unit(kNanosecond);
    // How the fast tick grows with the number of fireballs over the packed field.
    RegisterBenchmark("FireballTick/packed/fast/scaling", fireballTick<Fast>, &packedField)
        ->Arg(125)
        ->Arg(250)
        ->Arg(500)
        ->Arg(1000)
        ->Arg(2000)
        ->Complexity()
        ->Unit(kNanosecond);
}

}  // namespace
}  // namespace kiemurala::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so whatever is left is a mistake and
    // ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kiemurala::bench::registerAll();
    kiemurala::bench::TimesReporter reporter;
    // The reporter must be passed in here, since its map, filled as the runs are reported, is what
    // the ratios below read.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    // The only ratio held to a bound: the fast movement tick may take at most three times as long
    // on the packed field as on the empty one.
    reporter.ratio("movement tick, packed / empty field (fast)", "MovementTick/packed/fast", "MovementTick/empty/fast",
                   3.0);
    reporter.ratio("movement tick on the packed field, reference / fast", "MovementTick/packed/reference",
                   "MovementTick/packed/fast");
    reporter.ratio("500 fireballs, packed / empty field (fast)", "FireballTick/packed/fast/500",
                   "FireballTick/empty/fast/500");
    reporter.ratio("500 fireballs, packed / empty field (reference)", "FireballTick/packed/reference/500",
                   "FireballTick/empty/reference/500");
    reporter.ratio("500 fireballs on the packed field, reference / fast", "FireballTick/packed/reference/500",
                   "FireballTick/packed/fast/500");
    benchmark::Shutdown();
    return 0;
}
