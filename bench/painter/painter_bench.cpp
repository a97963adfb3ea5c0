// Measures composing the whole window on a busy board against a plain copy of the back
// buffer's bytes, and composing only the cell that changed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/in_turn.h"
#include "platform/fake/fake_platform.h"
#include "rules/game_state.h"
#include "skin/painter.h"
#include "skin/painter_internal.h"
#include "skin/skin_buttons.h"

namespace {

void FillSheet(CoreImage* image, int32_t width, int32_t height, uint32_t seed) {
    CreateCoreImage(image, width, height);
    for (int32_t i = 0; i < width * height; ++i) {
        image->Pixels[i] = (static_cast<uint32_t>(i) * 2654435761u + seed) & 0xFFFFFF;
    }
}

// Every cell open and settled, nine foxes on the board, all caught and shown, so that
// every paint draws the most it ever can: 100 tiles, 18 digits and five faces.
void SetUpBusyBoard() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    FillSheet(&SkinBitmap, 362, 427, 1);
    FillSheet(&CellSheet, 396, 279, 2);
    FillSheet(&ButtonSheet, 287, 66, 3);
    FillSheet(&DigitSheet, 100, 24, 4);
    InitSpriteTable();
    CreateBackBuffer();
    Game = GameState{};
    Game.Level = 9;
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            Game.Board[col][row] =
                BoardCell{static_cast<uint8_t>((col + row) % 10), FrameDone, FlagCaughtShown, 0};
        }
    }
    for (int32_t slot = 0; slot < FoxSlotCount; ++slot) {
        Game.Foxes[slot] = Fox{slot, (slot * 4) % 9, 1};
    }
    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        SkinButtons[i] = SkinButton{SkinButtonRects[i], i % 3};
    }
}

size_t BackBufferBytes() {
    return static_cast<size_t>(WindowSize.Width) * static_cast<size_t>(WindowSize.Height) * 4;
}

void BM_ComposeFrame(benchmark::State& state) {
    SetUpBusyBoard();
    for (auto _ : state) {
        ComposeFrame();
        benchmark::DoNotOptimize(BackBuffer.Pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BackBufferBytes()));
}
BENCHMARK(BM_ComposeFrame);

// One cell moves a frame each round, as in a tick of an opening cell: only its sprite is
// composed and asked for.
void BM_RepaintOneChangedCell(benchmark::State& state) {
    SetUpBusyBoard();
    ComposeFrame();
    BoardCell& cell = Game.Board[4][4];
    for (auto _ : state) {
        cell.Frame = cell.Frame == FrameDone ? FrameDone - 1 : FrameDone;
        RepaintChangedCells();
        Fake.Repaints.clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RepaintOneChangedCell);

void BM_CopyBackBufferBytes(benchmark::State& state) {
    SetUpBusyBoard();
    std::vector<uint32_t> copy(BackBufferBytes() / 4);
    for (auto _ : state) {
        std::memcpy(copy.data(), BackBuffer.Pixels, BackBufferBytes());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BackBufferBytes()));
}
BENCHMARK(BM_CopyBackBufferBytes);

// Both in turn within one run, so that the ratio compares like with like; the goal is a
// ratio of at most 3.
void BM_ComposeFrameOverCopy(benchmark::State& state) {
    SetUpBusyBoard();
    std::vector<uint32_t> copy(BackBufferBytes() / 4);
    TimeInTurn(
        state, 50, "compose_us",
        [] {
            ComposeFrame();
            benchmark::ClobberMemory();
        },
        "copy_us",
        [&copy] {
            std::memcpy(copy.data(), BackBuffer.Pixels, BackBufferBytes());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        },
        [] {});
}
BENCHMARK(BM_ComposeFrameOverCopy);

} // namespace

BENCHMARK_MAIN();
