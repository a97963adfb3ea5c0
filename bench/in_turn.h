// Times two pieces of work in turn within each benchmark iteration, so that whatever else
// the machine does meanwhile weighs on both alike; their ratio is the figure the
// performance report takes.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Each iteration runs first() rounds times, then second() rounds times, then between()
// outside the timing. Sets the counters "ratio" (first's time over second's) and, in
// microseconds per call, firstName and secondName.
template <typename First, typename Second, typename Between>
void TimeInTurn(benchmark::State& state, int rounds, const char* firstName, First first,
                const char* secondName, Second second, Between between) {
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{}, secondTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < rounds; ++i) {
            first();
        }
        auto t1 = Clock::now();
        for (int i = 0; i < rounds; ++i) {
            second();
        }
        auto t2 = Clock::now();
        firstTime += t1 - t0;
        secondTime += t2 - t1;
        between();
    }
    const double calls = static_cast<double>(state.iterations()) * rounds;
    state.counters["ratio"] =
        static_cast<double>(firstTime.count()) / static_cast<double>(secondTime.count());
    state.counters[firstName] =
        std::chrono::duration<double, std::micro>(firstTime).count() / calls;
    state.counters[secondName] =
        std::chrono::duration<double, std::micro>(secondTime).count() / calls;
}
