// How long a new field takes: for each grade, fields of seeds 1 to N (default
// 40), each timed from the seed to the field won at every phase. Prints the
// attempts and the time per grade, wall-clock and of the processor (on a
// machine busy with other work the first is the longer), and the slowest field.
// One core.
//   kiemurala_generate_bench [N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "solve/Generator.h"

int main(int argc, char* argv[]) {
    using namespace kiemurala;
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    std::printf(
        "| grade     | fields | failed | attempts (mean, most) | ms median | ms mean | ms slowest | cpu ms median | "
        "cpu "
        "ms slowest |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    double slowest = 0;
    std::string slowestName;
    for (const Grade grade : {Grade::Helppo, Grade::Keskitaso, Grade::Vaikea}) {
        std::vector<double> times, cpuTimes;
        int failed = 0, attempts = 0, mostAttempts = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t cpuStart = std::clock();
            const GenerateResult result = generateField(static_cast<std::uint64_t>(seed), grade);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            times.push_back(ms);
            cpuTimes.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
            if (!result.ok()) ++failed;
            attempts += result.attemptsTried;
            mostAttempts = std::max(mostAttempts, result.attemptsTried);
            if (ms > slowest) {
                slowest = ms;
                slowestName = std::string(gradeWord(grade)) + " " + std::to_string(seed);
            }
        }
        std::vector<double> sorted = times, cpuSorted = cpuTimes;
        std::sort(sorted.begin(), sorted.end());
        std::sort(cpuSorted.begin(), cpuSorted.end());
        double sum = 0;
        for (const double t : times) sum += t;
        std::printf("| %-9s | %6d | %6d | %8.2f, %2d          | %9.1f | %7.1f | %10.1f | %13.1f | %15.1f |\n",
                    std::string(gradeWord(grade)).c_str(), seeds, failed, static_cast<double>(attempts) / seeds,
                    mostAttempts, sorted[sorted.size() / 2], sum / seeds, sorted.back(),
                    cpuSorted[cpuSorted.size() / 2], cpuSorted.back());
        std::fflush(stdout);
    }
    std::printf("\nslowest: %s, %.1f ms\n", slowestName.c_str(), slowest);
    return 0;
}
