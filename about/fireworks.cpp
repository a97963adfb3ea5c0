// The About box's fireworks: bursts, the heat buffer, its cooling and the text laid over it.
#include "about/fireworks.h"

#include <algorithm>
#include <cstring>

#include "about/fireworks_internal.h"
#include "build_settings.h"
#include "platform/platform.h"
#include "rules/game_state.h"

static_assert(FirePaletteSize == Indexed8PaletteSize);

FireCanvas AboutCanvas;

namespace {

constexpr int32_t SubPixels = 16; // spark lengths are in sixteenths of a pixel
constexpr int32_t WidthStep = 8;  // the canvas width is a multiple of this
constexpr int32_t MinHeight = 2;

size_t PictureBytes() {
    return static_cast<size_t>(AboutCanvas.Width) * static_cast<size_t>(AboutCanvas.Height);
}

uint8_t* PixelRow(uint8_t* buffer, int32_t row) {
    return buffer + static_cast<size_t>(row) * static_cast<size_t>(AboutCanvas.Width);
}

bool CanvasBuilt() {
    return AboutCanvas.Heat != nullptr && AboutCanvas.Mask != nullptr &&
           AboutCanvas.Output != nullptr && AboutCanvas.Palette != nullptr;
}

// Cooling and compose run over fixed-size spans copied into local arrays: the compiler then
// knows the rows do not overlap and turns each span into a few vector operations.
constexpr int32_t NarrowSpan = WidthStep;
constexpr int32_t WideSpan = 2 * WidthStep;

// Half the sum of two bytes, rounded up: one instruction on a vector unit (pavgb, urhadd).
inline uint8_t HalfUp(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((uint32_t{a} + b + 1) >> 1);
}

// (a + b + c + d) / 4 rounded down, worked in bytes, so that a vector holds 16 cells rather
// than the 8 it holds once they are widened to 16 bits. With p and q the rounded-up halves
// of a + b and c + d, the sum is 2 (p + q) less the two odd bits; the rounded-up half of
// p + q is then one too many unless p + q is even and neither pair was odd.
inline uint8_t QuarterOfSum(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const uint8_t p = HalfUp(a, b);
    const uint8_t q = HalfUp(c, d);
    const auto tooMany = static_cast<uint8_t>(((p ^ q) | (a ^ b) | (c ^ d)) & 1);
    return static_cast<uint8_t>(HalfUp(p, q) - tooMany);
}

// Cools N cells of a row from their own values and the cells below them at x - 1, x and
// x + 1, taken from below[-1] to below[N], then writes the shown picture of those cells.
template <int32_t N>
void CoolSpan(uint8_t* heat, const uint8_t* below, const uint8_t* mask, uint8_t* output) {
    uint8_t own[N];
    uint8_t left[N];
    uint8_t centre[N];
    uint8_t right[N];
    uint8_t text[N];
    std::memcpy(own, heat, N);
    std::memcpy(left, below - 1, N);
    std::memcpy(centre, below, N);
    std::memcpy(right, below + 1, N);
    std::memcpy(text, mask, N);
    uint8_t cooled[N];
    uint8_t shown[N];
    for (int32_t k = 0; k < N; ++k) {
        cooled[k] = QuarterOfSum(own[k], left[k], centre[k], right[k]);
    }
    for (int32_t k = 0; k < N; ++k) {
        shown[k] = static_cast<uint8_t>(cooled[k] | text[k]);
    }
    std::memcpy(heat, cooled, N);
    std::memcpy(output, shown, N);
}

// Cools a whole row in spans. below[-1] and below[width] must be readable.
void CoolSpans(uint8_t* heat, const uint8_t* below, const uint8_t* mask, uint8_t* output,
               int32_t width) {
    int32_t x = 0;
    for (; x + WideSpan <= width; x += WideSpan) {
        CoolSpan<WideSpan>(heat + x, below + x, mask + x, output + x);
    }
    if (x < width) { // the width is a multiple of NarrowSpan
        CoolSpan<NarrowSpan>(heat + x, below + x, mask + x, output + x);
    }
}

// A cell at either end of a row, from its value before the pass and the two cells below it
// that lie inside the canvas.
void CoolEndCell(uint8_t* heat, uint8_t own, uint8_t belowA, uint8_t belowB, uint8_t mask,
                 uint8_t* output) {
    *heat = static_cast<uint8_t>((own + belowA + belowB) >> 2);
    *output = static_cast<uint8_t>(*heat | mask);
}

// One row above the bottom one; below is the row under it, already cooled in this pass.
// The spans at the ends read one byte past the row below on each side: the end of the row
// beneath it and the start of this row, in bounds but outside the canvas's columns. The two
// end cells are then worked again with 0 outside. Nothing lies before the bottom row, so
// the row above it takes its first span from a copy with a 0 in front.
void CoolRow(uint8_t* heat, const uint8_t* below, const uint8_t* mask, uint8_t* output,
             int32_t width, bool belowIsBottomRow) {
    const uint8_t first = heat[0];
    const uint8_t last = heat[width - 1];
    int32_t x = 0;
    if (belowIsBottomRow) {
        uint8_t padded[NarrowSpan + 2] = {};
        std::memcpy(padded + 1, below, width > NarrowSpan ? NarrowSpan + 1 : NarrowSpan);
        CoolSpan<NarrowSpan>(heat, padded + 1, mask, output);
        x = NarrowSpan;
    }
    CoolSpans(heat + x, below + x, mask + x, output + x, width - x);
    CoolEndCell(heat, first, below[0], below[1], mask[0], output);
    CoolEndCell(heat + width - 1, last, below[width - 2], below[width - 1], mask[width - 1],
                output + width - 1);
}

// The bottom row has nothing below it: each cell keeps a quarter of its own value. It is one
// row of many, so a plain loop does.
void CoolBottomRow(uint8_t* heat, const uint8_t* mask, uint8_t* output, int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
        heat[x] = static_cast<uint8_t>(heat[x] >> 2);
        output[x] = static_cast<uint8_t>(heat[x] | mask[x]);
    }
}

// Paints length bytes of a row with spark heat in a few word stores; a spark's run is short,
// so this beats a call to memset.
void FillRun(uint8_t* start, size_t length) {
    constexpr uint64_t Wide = 0x0101010101010101u * SparkHeat;
    constexpr uint32_t Narrow = 0x01010101u * SparkHeat;
    if (length >= 8) {
        for (size_t at = 0; at + 8 < length; at += 8) {
            std::memcpy(start + at, &Wide, 8);
        }
        std::memcpy(start + length - 8, &Wide, 8);
    } else if (length >= 4) {
        std::memcpy(start, &Narrow, 4);
        std::memcpy(start + length - 4, &Narrow, 4);
    } else if (length > 0) {
        start[0] = SparkHeat;
        start[length / 2] = SparkHeat;
        start[length - 1] = SparkHeat;
    }
}

// A spark's square clipped to the canvas: its first cell in Heat, its rows and their length.
struct ClippedSquare {
    size_t Start;
    int32_t Rows;
    int32_t Length;
};

// Clips the square as FillSquare does; false when nothing of it is left to paint.
bool ClipSquare(int32_t column, int32_t row, int32_t side, ClippedSquare* square) {
    if (side <= 0) {
        return false;
    }
    // The top row and the last column are never painted.
    const int64_t rowEnd = std::min<int64_t>(int64_t{row} + side, AboutCanvas.Height - 1);
    const int64_t columnEnd = std::min<int64_t>(int64_t{column} + side, AboutCanvas.Width - 1);
    const int64_t rowStart = std::max<int64_t>(row, 0);
    const int64_t columnStart = std::max<int64_t>(column, 0);
    if (rowStart >= rowEnd || columnStart >= columnEnd) {
        return false;
    }
    square->Start = static_cast<size_t>(rowStart) * static_cast<size_t>(AboutCanvas.Width) +
                    static_cast<size_t>(columnStart);
    square->Rows = static_cast<int32_t>(rowEnd - rowStart);
    square->Length = static_cast<int32_t>(columnEnd - columnStart);
    return true;
}

void PaintSquare(const ClippedSquare& square) {
    uint8_t* start = AboutCanvas.Heat + square.Start;
    for (int32_t y = 0; y < square.Rows; ++y, start += AboutCanvas.Width) {
        FillRun(start, static_cast<size_t>(square.Length));
    }
}

// A run of a fixed length in one or two word stores, overlapping where the length is not a
// power of two.
template <int32_t Length> void FillFixedRun(uint8_t* start) {
    constexpr uint64_t Heat8 = 0x0101010101010101u * SparkHeat;
    constexpr uint32_t Heat4 = 0x01010101u * SparkHeat;
    constexpr uint16_t Heat2 = 0x0101u * SparkHeat;
    if constexpr (Length >= 8) {
        std::memcpy(start, &Heat8, 8);
        std::memcpy(start + Length - 8, &Heat8, 8);
    } else if constexpr (Length >= 4) {
        std::memcpy(start, &Heat4, 4);
        std::memcpy(start + Length - 4, &Heat4, 4);
    } else if constexpr (Length >= 2) {
        std::memcpy(start, &Heat2, 2);
        std::memcpy(start + Length - 2, &Heat2, 2);
    } else {
        start[0] = SparkHeat;
    }
}

// Spark squares gathered by the length of their rows before they are painted. Sparks come
// in nine sizes at random and many have fallen out of the canvas, and a branch on either
// goes the wrong way about as often as not. So every spark's square joins, without a branch,
// the squares of its kind: nothing left inside the canvas, rows of 1 to 9 cells, or longer.
// Each kind is then painted with the same stores for every run of it. The picture is the
// same in any order, since every spark paints the same heat.
constexpr int32_t LongestFixedRun = 9; // a spark's side is at most 144 / 16 pixels
constexpr int32_t LongerRuns = LongestFixedRun + 1;
constexpr int32_t SquareKinds = LongerRuns + 1; // kind 0 holds the squares left out
// The counts of the kinds share one 64-bit word, 5 bits each, so that gathering a square
// adds to a register instead of loading a count that the square before may just have
// stored; a kind is painted whenever its 31 places are full.
constexpr int32_t CountBits = 5;
constexpr int32_t GatheredPerKind = (1 << CountBits) - 1;
static_assert(SquareKinds * CountBits <= 64);

struct GatheredRun {
    uint32_t Start; // the first cell in Heat
    int32_t Rows;
    int32_t Length;
};

struct GatheredSquares {
    uint64_t Counts; // kind k in bits 5k to 5k + 4
    GatheredRun Runs[SquareKinds][GatheredPerKind];
};

GatheredSquares Gathered;

int32_t GatheredCount(uint64_t counts, int32_t kind) {
    return static_cast<int32_t>(counts >> (CountBits * kind)) & GatheredPerKind;
}

void PaintNoRuns(const GatheredRun*, int32_t) {}

template <int32_t Length> void PaintFixedRuns(const GatheredRun* runs, int32_t count) {
    const size_t width = static_cast<size_t>(AboutCanvas.Width);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* start = AboutCanvas.Heat + runs[i].Start;
        for (int32_t y = 0; y < runs[i].Rows; ++y, start += width) {
            FillFixedRun<Length>(start);
        }
    }
}

void PaintLongerRuns(const GatheredRun* runs, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        PaintSquare(ClippedSquare{runs[i].Start, runs[i].Rows, runs[i].Length});
    }
}

constexpr void (*PaintRunsOfKind[SquareKinds])(const GatheredRun*, int32_t) = {
    PaintNoRuns,       PaintFixedRuns<1>, PaintFixedRuns<2>, PaintFixedRuns<3>,
    PaintFixedRuns<4>, PaintFixedRuns<5>, PaintFixedRuns<6>, PaintFixedRuns<7>,
    PaintFixedRuns<8>, PaintFixedRuns<9>, PaintLongerRuns};

// Paints the squares gathered of one kind and empties its places.
[[gnu::noinline]] uint64_t PaintGathered(uint64_t counts, int32_t kind) {
    PaintRunsOfKind[kind](Gathered.Runs[kind], GatheredCount(counts, kind));
    return counts & ~(uint64_t{GatheredPerKind} << (CountBits * kind));
}

void PaintAllGathered() {
    for (int32_t kind = 0; kind < SquareKinds; ++kind) {
        Gathered.Counts = PaintGathered(Gathered.Counts, kind);
    }
}

// Puts a spark's square, clipped as FillSquare clips it, with the squares of its kind.
// Inlined: it is the body of the walk over every spark, which a call would double.
[[gnu::always_inline]] inline uint64_t GatherSpark(const Spark& spark, uint64_t counts,
                                                   int32_t width, int32_t height) {
    const int32_t half = spark.Size / 2;
    // Truncating toward zero: an edge between -15 and -1 sixteenths lands on pixel 0. Any
    // 32-bit position over sixteen is far inside 32 bits with a side added.
    const auto column = static_cast<int32_t>((int64_t{spark.X} - half) / SubPixels);
    const auto row = static_cast<int32_t>((int64_t{spark.Y} - half) / SubPixels);
    const int32_t side = std::max(spark.Size / SubPixels, 0);
    // The top row and the last column are never painted.
    const int32_t rowStart = std::max(row, 0);
    const int32_t columnStart = std::max(column, 0);
    const int32_t rows = std::min(row + side, height - 1) - rowStart;
    const int32_t length = std::min(column + side, width - 1) - columnStart;
    // Worked in bits and wrapping unsigned words, so that the compiler makes no branch.
    const int32_t inside = static_cast<int32_t>(rows > 0) & static_cast<int32_t>(length > 0);
    const int32_t kind = inside * std::min(length, LongerRuns);
    if (GatheredCount(counts, kind) == GatheredPerKind) {
        counts = PaintGathered(counts, kind);
    }
    GatheredRun& run = Gathered.Runs[kind][GatheredCount(counts, kind)];
    run.Start = static_cast<uint32_t>(rowStart) * static_cast<uint32_t>(width) +
                static_cast<uint32_t>(columnStart);
    run.Rows = rows;
    run.Length = length;
    return counts + (uint64_t{1} << (CountBits * kind));
}

// Gathers the squares of a burst's sparks.
void GatherBurst(const Burst* burst) {
    if (burst == nullptr || burst->Sparks == nullptr || AboutCanvas.Heat == nullptr) {
        return;
    }
    // Held in locals: the stores into the gathered runs could otherwise be the burst's own.
    const Spark* sparks = burst->Sparks;
    const int32_t sparkCount = burst->SparkCount;
    const int32_t width = AboutCanvas.Width;
    const int32_t height = AboutCanvas.Height;
    uint64_t counts = Gathered.Counts;
    for (int32_t index = 0; index < sparkCount; ++index) {
        counts = GatherSpark(sparks[index], counts, width, height);
    }
    Gathered.Counts = counts;
}

// One tick's move of a spark; true while it is above the bottom edge.
inline bool MoveSpark(Spark& spark) {
    // Drag brings every sideways speed down to one pixel a tick at most. Worked without a
    // branch: whether a spark is slowed goes either way at random.
    spark.VX -= 8 * (static_cast<int32_t>(spark.VX > SubPixels) -
                     static_cast<int32_t>(spark.VX < -SubPixels));
    spark.VY += 24; // gravity
    spark.X -= spark.VX;
    spark.Y -= spark.VY;
    return spark.Y > 0;
}

// MoveBurst and then GatherBurst, in one walk over the sparks. Moving never reads Heat, and
// painting never reads a spark of another burst, so this is the same as moving every burst
// before painting any.
void MoveAndGatherBurst(Burst* burst) {
    if (burst == nullptr) {
        return;
    }
    Spark* sparks = burst->Sparks;
    // A burst without sparks has none above the bottom edge, so it dies like any other.
    const int32_t sparkCount = sparks != nullptr ? burst->SparkCount : 0;
    const int32_t width = AboutCanvas.Width;
    const int32_t height = AboutCanvas.Height;
    uint64_t counts = Gathered.Counts;
    bool anyAbove = false;
    for (int32_t index = 0; index < sparkCount; ++index) {
        anyAbove = MoveSpark(sparks[index]) || anyAbove;
        counts = GatherSpark(sparks[index], counts, width, height);
    }
    Gathered.Counts = counts;
    if (!anyAbove) {
        burst->Alive = false;
    }
}

} // namespace

void CreateFireCanvas(int32_t width, int32_t height) {
    // A canvas still standing is released rather than leaked.
    ReleaseFireCanvas();
    if (width < 0 || width > MaxCanvasSide || height < MinHeight || height > MaxCanvasSide) {
        return;
    }
    AboutCanvas.Width = WidthStep * (width / WidthStep + 1);
    AboutCanvas.Height = height;
    const size_t bytes = PictureBytes();
    AboutCanvas.Heat = static_cast<uint8_t*>(MemAlloc(bytes));
    AboutCanvas.Mask = static_cast<uint8_t*>(MemAlloc(bytes));
    AboutCanvas.Output = static_cast<uint8_t*>(MemAlloc(bytes));
    AboutCanvas.Palette =
        static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * static_cast<size_t>(FirePaletteSize)));
    if (!CanvasBuilt()) {
        // Half a canvas is no use: give back what was had and stay empty.
        ReleaseFireCanvas();
        return;
    }
    AboutCanvas.BurstCount = 0;
    BuildTextMask();
    BuildFirePalette();
}

void BuildTextMask() {
    if (AboutCanvas.Mask == nullptr || AboutCanvas.Output == nullptr) {
        return;
    }
    const int32_t width = AboutCanvas.Width;
    const int32_t height = AboutCanvas.Height;
    const size_t bytes = PictureBytes();
    // Output shows nothing before the first tick, so it lends its bytes to the top-down raster.
    uint8_t* raster = AboutCanvas.Output;
    std::memset(raster, 0, bytes);
    RasteriseAboutText(raster, width, height, AboutTextSetting);
    // Mask rows count from the bottom; the raster's top row is not taken, so the mask's stays 0.
    for (int32_t row = 0; row < height - 1; ++row) {
        const uint8_t* source = PixelRow(raster, height - 1 - row);
        uint8_t* target = PixelRow(AboutCanvas.Mask, row);
        for (int32_t x = 0; x < width; ++x) {
            target[x] = source[x] != 0 ? TextHeat : 0;
        }
    }
    std::memset(PixelRow(AboutCanvas.Mask, height - 1), 0, static_cast<size_t>(width));
    std::memset(raster, 0, bytes);
}

void BuildFirePalette() {
    if (AboutCanvas.Palette == nullptr) {
        return;
    }
    uint32_t* colours = AboutCanvas.Palette;
    for (int32_t k = SparkHeat; k >= 0; --k) {
        // No red, green round(k / 1.1) = round(10k / 11), which never falls on a half, blue k.
        colours[k] = static_cast<uint32_t>((10 * k + 5) / 11) << 8 | static_cast<uint32_t>(k);
    }
    colours[TextHeat] = 0xFFFFFF;
}

int32_t RandomSign() {
    return 1 - 2 * static_cast<int32_t>(GameRandom(2));
}

void FireworksTick() {
    if (!CanvasBuilt()) {
        return;
    }
    // With no bursts one is launched at once and the 1-in-32 number is not drawn.
    if (AboutCanvas.BurstCount == 0 || GameRandom(32) == 0) {
        LaunchBurst();
    }
    for (int32_t slot = 0; slot < AboutCanvas.BurstCount;) {
        const Burst* burst = AboutCanvas.Bursts[slot];
        if (burst == nullptr || !burst->Alive) {
            RemoveBurst(slot); // the next burst has moved into this slot
        } else {
            ++slot;
        }
    }
    // Every burst moves and then paints; a burst that died in its move is still painted this
    // tick and removed in the next.
    for (int32_t slot = AboutCanvas.BurstCount - 1; slot >= 0; --slot) {
        MoveAndGatherBurst(AboutCanvas.Bursts[slot]);
    }
    PaintAllGathered();
    CoolAndCompose();
}

void LaunchBurst() {
    if (AboutCanvas.BurstCount >= MaxLiveBursts) {
        return;
    }
    auto* burst = static_cast<Burst*>(MemAlloc(sizeof(Burst)));
    if (burst == nullptr) {
        return;
    }
    const int32_t width = AboutCanvas.Width;
    const int32_t height = AboutCanvas.Height;
    // Each draw is its own statement: the order of the draws is part of the behaviour.
    const int32_t count = static_cast<int32_t>(GameRandom(80)) + 10;
    const int32_t rise = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(height / 3)));
    const int32_t riseSign = RandomSign();
    const int32_t originY = rise * riseSign + height / 2 + height / 6;
    const int32_t shift = static_cast<int32_t>(GameRandom(static_cast<uint32_t>(width / 3)));
    const int32_t shiftSign = RandomSign();
    const int32_t originX = shift * shiftSign + width / 2;
    auto* sparks = static_cast<Spark*>(MemAlloc(static_cast<size_t>(count) * sizeof(Spark)));
    if (sparks == nullptr) {
        MemFree(burst);
        return;
    }
    burst->Alive = true;
    burst->SparkCount = count;
    burst->Sparks = sparks;
    for (int32_t index = count - 1; index >= 0; --index) {
        Spark& spark = sparks[index];
        spark.X = originX * SubPixels;
        spark.Y = originY * SubPixels;
        const int32_t speed = static_cast<int32_t>(GameRandom(320));
        spark.VX = speed * RandomSign();
        spark.VY = -static_cast<int32_t>(GameRandom(240));
        if (GameRandom(3) == 0) {
            spark.VY = -spark.VY;
        }
        spark.Size = (static_cast<int32_t>(GameRandom(9)) + 1) * SubPixels;
    }
    AboutCanvas.Bursts[AboutCanvas.BurstCount] = burst;
    ++AboutCanvas.BurstCount;
}

void RemoveBurst(int32_t slot) {
    if (slot < 0 || slot >= AboutCanvas.BurstCount) {
        return;
    }
    Burst* burst = AboutCanvas.Bursts[slot];
    if (burst != nullptr) {
        MemFree(burst->Sparks);
        MemFree(burst);
    }
    for (int32_t next = slot + 1; next < AboutCanvas.BurstCount; ++next) {
        AboutCanvas.Bursts[next - 1] = AboutCanvas.Bursts[next];
    }
    --AboutCanvas.BurstCount;
    AboutCanvas.Bursts[AboutCanvas.BurstCount] = nullptr;
}

void MoveBurst(Burst* burst) {
    if (burst == nullptr) {
        return;
    }
    // A burst without sparks has none above the bottom edge, so it dies like any other.
    const int32_t count = burst->Sparks != nullptr ? burst->SparkCount : 0;
    bool anyAbove = false;
    for (int32_t index = 0; index < count; ++index) {
        anyAbove = MoveSpark(burst->Sparks[index]) || anyAbove;
    }
    if (!anyAbove) {
        burst->Alive = false;
    }
}

void PaintBurst(Burst* burst) {
    GatherBurst(burst);
    PaintAllGathered();
}

void FillSquare(int32_t column, int32_t row, int32_t side) {
    ClippedSquare square;
    if (AboutCanvas.Heat != nullptr && ClipSquare(column, row, side, &square)) {
        PaintSquare(square);
    }
}

void CoolAndCompose() {
    if (AboutCanvas.Heat == nullptr || AboutCanvas.Mask == nullptr ||
        AboutCanvas.Output == nullptr) {
        return;
    }
    const int32_t width = AboutCanvas.Width;
    // Each row is composed right after it has cooled, while it is still in the cache; the
    // result is the same as cooling everything first.
    CoolBottomRow(AboutCanvas.Heat, AboutCanvas.Mask, AboutCanvas.Output, width);
    for (int32_t row = 1; row < AboutCanvas.Height; ++row) {
        CoolRow(PixelRow(AboutCanvas.Heat, row), PixelRow(AboutCanvas.Heat, row - 1),
                PixelRow(AboutCanvas.Mask, row), PixelRow(AboutCanvas.Output, row), width,
                row == 1);
    }
}

void PaintFireCanvas(PaintSurface* surface) {
    if (!CanvasBuilt()) {
        return;
    }
    PresentIndexed8(surface, AboutCanvas.Width, AboutCanvas.Height, AboutCanvas.Palette,
                    AboutCanvas.Output);
}

void ReleaseFireCanvas() {
    MemFree(AboutCanvas.Heat);
    MemFree(AboutCanvas.Mask);
    MemFree(AboutCanvas.Output);
    MemFree(AboutCanvas.Palette);
    AboutCanvas.Heat = nullptr;
    AboutCanvas.Mask = nullptr;
    AboutCanvas.Output = nullptr;
    AboutCanvas.Palette = nullptr;
    while (AboutCanvas.BurstCount > 0) {
        RemoveBurst(0);
    }
    AboutCanvas.Width = 0;
    AboutCanvas.Height = 0;
}
