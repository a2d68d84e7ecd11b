#ifndef PAIREDTIMING_H
#define PAIREDTIMING_H

#include <benchmark/benchmark.h>

#include <chrono>

// Times `target` and `baseline` in the same iterations, one right after the
// other and in turns first, so that both see the same machine: on a shared,
// noisy machine the ratio of the two is far steadier than the ratio of two
// separate benchmarks. Register with UseManualTime(); the benchmark's own
// time is the pair's. Counters: each side's mean time and their ratio.
template<typename Target, typename Baseline>
void runPaired(benchmark::State &state, Target target, Baseline baseline)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto &function) {
        const Clock::time_point start = Clock::now();
        function();
        return Clock::now() - start;
    };
    Clock::duration targetTotal {};
    Clock::duration baselineTotal {};
    bool targetFirst = true;
    for (auto _ : state) {
        Clock::duration targetTime;
        Clock::duration baselineTime;
        if (targetFirst) {
            targetTime = timed(target);
            baselineTime = timed(baseline);
        } else {
            baselineTime = timed(baseline);
            targetTime = timed(target);
        }
        targetFirst = !targetFirst;
        targetTotal += targetTime;
        baselineTotal += baselineTime;
        state.SetIterationTime(std::chrono::duration<double>(targetTime + baselineTime).count());
    }
    const auto microseconds = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    state.counters["target_us"] =
            benchmark::Counter(microseconds(targetTotal), benchmark::Counter::kAvgIterations);
    state.counters["baseline_us"] =
            benchmark::Counter(microseconds(baselineTotal), benchmark::Counter::kAvgIterations);
    if (baselineTotal.count() > 0)
        state.counters["ratio"] = double(targetTotal.count()) / double(baselineTotal.count());
}

#endif // PAIREDTIMING_H
