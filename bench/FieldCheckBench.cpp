// The field check, as the editor runs it after every change: on the packed
// field (an object on every cell and a worm of 1,000 segments) it must take
// well under a frame (16 ms).

#include <benchmark/benchmark.h>

#include "BenchFields.h"
#include "editor/FieldCheck.h"
#include "model/Direction.h"
#include "model/StartingField.h"

namespace kiemurala::bench {
namespace {

void checkPacked(benchmark::State& state) {
    Field field;
    const Layout layout = packedField();
    for (const auto& plan : layout.objects) reference::build(field, plan);
    for (auto _ : state) benchmark::DoNotOptimize(checkField(field, Direction::Right, "19", "200"));
    state.counters["objects"] = static_cast<double>(field.size());
}
BENCHMARK(checkPacked)->Name("FieldCheck/packed")->Unit(benchmark::kMicrosecond);

void checkStarting(benchmark::State& state) {
    Field field;
    createStartingField(field);
    for (auto _ : state) benchmark::DoNotOptimize(checkField(field, Direction::Right, "19", "200"));
}
BENCHMARK(checkStarting)->Name("FieldCheck/starting")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kiemurala::bench

BENCHMARK_MAIN();
