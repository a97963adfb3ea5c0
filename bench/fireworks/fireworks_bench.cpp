// Times one fireworks tick with seven live bursts and compares it with copying the canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "about/fireworks_internal.h"
#include "bench/in_turn.h"
#include "platform/fake/fake_platform.h"
#include "rules/game_state.h"

namespace {

// The client size of the About box's fireworks control.
constexpr int32_t ControlWidth = 296;
constexpr int32_t ControlHeight = 306;

void FillWithBursts() {
    while (AboutCanvas.BurstCount < MaxLiveBursts) {
        LaunchBurst();
    }
}

// A canvas of the control's size with seven bursts that have spread for ten ticks, so that
// the heat covers a realistic part of it.
void SetUpSpreadCanvas() {
    ResetFake();
    Game.RandomSeed = 12345;
    CreateFireCanvas(ControlWidth, ControlHeight);
    FillWithBursts();
    for (int32_t tick = 0; tick < 10; ++tick) {
        FireworksTick();
        FillWithBursts();
    }
}

// Copies of the canvas's three buffers: the floor any per-byte pass can reach. Each copy is
// placed at the same offset within a 64-byte line as its source, memcpy's fastest case: the
// speed of a copy depends on how its two ends lie against each other, and the floor must not
// depend on where the heap happened to put the blocks.
struct BufferCopies {
    static constexpr size_t Line = 64;
    size_t Bytes = static_cast<size_t>(AboutCanvas.Width) * static_cast<size_t>(AboutCanvas.Height);
    std::vector<uint8_t> Storage = std::vector<uint8_t>(3 * (Bytes + Line));
    uint8_t* Heat = LinedUpWith(AboutCanvas.Heat, 0);
    uint8_t* Mask = LinedUpWith(AboutCanvas.Mask, 1);
    uint8_t* Output = LinedUpWith(AboutCanvas.Output, 2);

    uint8_t* LinedUpWith(const uint8_t* source, size_t part) {
        uint8_t* start = Storage.data() + part * (Bytes + Line);
        const auto offset =
            (reinterpret_cast<uintptr_t>(source) - reinterpret_cast<uintptr_t>(start)) % Line;
        return start + offset;
    }

    void CopyOnce() {
        std::memcpy(Heat, AboutCanvas.Heat, Bytes);
        std::memcpy(Mask, AboutCanvas.Mask, Bytes);
        std::memcpy(Output, AboutCanvas.Output, Bytes);
        benchmark::DoNotOptimize(Heat);
        benchmark::DoNotOptimize(Mask);
        benchmark::DoNotOptimize(Output);
        benchmark::ClobberMemory();
    }
};

void BM_FireworksTick(benchmark::State& state) {
    SetUpSpreadCanvas();
    for (auto _ : state) {
        FireworksTick();
        benchmark::DoNotOptimize(AboutCanvas.Output);
        benchmark::ClobberMemory();
        if (AboutCanvas.BurstCount < MaxLiveBursts) {
            state.PauseTiming();
            FillWithBursts();
            state.ResumeTiming();
        }
    }
    state.counters["bursts"] = AboutCanvas.BurstCount;
    ReleaseFireCanvas();
}
BENCHMARK(BM_FireworksTick);

// Only the cooling and compose pass, the part that touches every byte.
void BM_CoolAndCompose(benchmark::State& state) {
    SetUpSpreadCanvas();
    for (auto _ : state) {
        CoolAndCompose();
        benchmark::DoNotOptimize(AboutCanvas.Output);
        benchmark::ClobberMemory();
    }
    ReleaseFireCanvas();
}
BENCHMARK(BM_CoolAndCompose);

// One pass copying Heat, Mask and Output: the floor any per-byte pass can reach.
void BM_CopyThreeBuffers(benchmark::State& state) {
    ResetFake();
    CreateFireCanvas(ControlWidth, ControlHeight);
    BufferCopies copies;
    for (auto _ : state) {
        copies.CopyOnce();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(3 * copies.Bytes));
    ReleaseFireCanvas();
}
BENCHMARK(BM_CopyThreeBuffers);

// The tick against the copy, in turn within one run; the goal is a ratio of at most 3.
void BM_FireworksTickOverCopy(benchmark::State& state) {
    SetUpSpreadCanvas();
    BufferCopies copies;
    TimeInTurn(
        state, 20, "tick_us",
        [] {
            FireworksTick();
            benchmark::ClobberMemory();
        },
        "copy_us", [&copies] { copies.CopyOnce(); },
        FillWithBursts); // between the timed parts: seven bursts live at every tick
    ReleaseFireCanvas();
}
BENCHMARK(BM_FireworksTickOverCopy);

double Median(std::vector<double> times) {
    if (times.empty()) {
        return 0;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The console report, followed by the tick's time as a multiple of the copy's (the medians
// over the repetitions when there are several).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                Times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double copy = Median(Times["BM_CopyThreeBuffers"]);
        const double tick = Median(Times["BM_FireworksTick"]);
        const double cool = Median(Times["BM_CoolAndCompose"]);
        if (copy <= 0) {
            return;
        }
        if (tick > 0) {
            std::printf("tick / copy of the three buffers: %.2f (target: 3 or less)\n",
                        tick / copy);
        }
        if (cool > 0) {
            std::printf("cool and compose / copy: %.2f\n", cool / copy);
        }
    }

  private:
    std::map<std::string, std::vector<double>> Times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
