// Tests of the fireworks renderer: canvas, palette, text mask, bursts, sparks, cooling, memory.
#include "about/fireworks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "about/fireworks_internal.h"
#include "platform/fake/fake_platform.h"
#include "rules/game_state.h"

namespace {

// The game's generator written out again, so the tests do not trust the code under test.
struct ReferenceRandom {
    uint32_t Seed;
    uint32_t Next(uint32_t bound) {
        Seed = Seed * 134775813u + 1u;
        return static_cast<uint32_t>((static_cast<uint64_t>(bound) * Seed) >> 32);
    }
    int32_t Sign() { return 1 - 2 * static_cast<int32_t>(Next(2)); }
};

// How many draws one launch of n sparks takes: the count, the origin's two offsets and
// signs, then per spark the speed across and its sign, the speed up, its flip and the size.
int32_t DrawsOfALaunch(int32_t sparks) {
    return 5 + 5 * sparks;
}

// How many draws lead from one seed to another (-1 if none within reach).
int32_t DrawsBetween(uint32_t from, uint32_t to) {
    ReferenceRandom random{from};
    for (int32_t draws = 0; draws <= 100000; ++draws) {
        if (random.Seed == to) {
            return draws;
        }
        random.Next(1);
    }
    return -1;
}

// The first seed from start whose next draw below bound is (or is not) zero.
uint32_t SeedWhoseDraw(uint32_t bound, bool zero, uint32_t start = 1) {
    for (uint32_t seed = start;; ++seed) {
        ReferenceRandom random{seed};
        if ((random.Next(bound) == 0) == zero) {
            return seed;
        }
    }
}

uint8_t& HeatAt(int32_t column, int32_t row) {
    return AboutCanvas.Heat[static_cast<size_t>(row) * static_cast<size_t>(AboutCanvas.Width) +
                            static_cast<size_t>(column)];
}

size_t CanvasBytes() {
    return static_cast<size_t>(AboutCanvas.Width) * static_cast<size_t>(AboutCanvas.Height);
}

void ClearHeat() {
    std::memset(AboutCanvas.Heat, 0, CanvasBytes());
}

// A burst of the given sparks, owned by the canvas once placed in a slot.
Burst* MakeBurst(const std::vector<Spark>& sparks) {
    auto* burst = static_cast<Burst*>(MemAlloc(sizeof(Burst)));
    burst->Alive = true;
    burst->SparkCount = static_cast<int32_t>(sparks.size());
    burst->Sparks = static_cast<Spark*>(MemAlloc(sparks.size() * sizeof(Spark)));
    std::memcpy(burst->Sparks, sparks.data(), sparks.size() * sizeof(Spark));
    return burst;
}

void AddBurst(Burst* burst) {
    AboutCanvas.Bursts[AboutCanvas.BurstCount++] = burst;
}

bool CanvasIsEmpty() {
    const FireCanvas empty{};
    return std::memcmp(&AboutCanvas, &empty, sizeof(FireCanvas)) == 0;
}

class FireworksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ReleaseFireCanvas();
        ResetFake();
        Game.RandomSeed = 0;
    }
    void TearDown() override {
        ReleaseFireCanvas();
        EXPECT_EQ(Fake.LiveBlocks, 0);
    }
};

TEST(ReferenceRandomTest, MatchesTheDocumentedDeal) {
    ReferenceRandom random{0};
    for (uint32_t expected : {0u, 0u, 7u, 1u, 2u, 6u}) {
        EXPECT_EQ(random.Next(9), expected);
    }
}

TEST_F(FireworksTest, WidthRisesToTheNextMultipleOfEightAboveAndHeightIsKept) {
    struct Case {
        int32_t ClientWidth, ClientHeight, Width;
    };
    const Case cases[] = {{296, 306, 304}, {295, 306, 296}, {289, 17, 296}, {288, 2, 296},
                          {0, 5, 8},       {1, 40, 8},      {7, 3, 8},      {8, 3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClientWidth);
        CreateFireCanvas(c.ClientWidth, c.ClientHeight);
        ASSERT_NE(AboutCanvas.Palette, nullptr);
        EXPECT_EQ(AboutCanvas.Width, c.Width);
        EXPECT_EQ(AboutCanvas.Height, c.ClientHeight);
        EXPECT_EQ(AboutCanvas.BurstCount, 0);
        EXPECT_EQ(Fake.LiveBlocks, 4);
        ReleaseFireCanvas();
    }
}

TEST_F(FireworksTest, PaletteRampsFromBlackToCyanBlueWithWhiteOnTop) {
    CreateFireCanvas(296, 306);
    ASSERT_NE(AboutCanvas.Palette, nullptr);
    struct Case {
        int32_t Entry;
        uint32_t Colour; // 0x00RRGGBB
    };
    const Case cases[] = {{0, 0x000000},   {1, 0x000101},   {6, 0x000506},  {11, 0x000A0B},
                          {127, 0x00737F}, {254, 0x00E7FE}, {255, 0xFFFFFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(AboutCanvas.Palette[c.Entry], c.Colour) << c.Entry;
    }
    for (int32_t entry = 0; entry < 255; ++entry) {
        // No red and nothing above it; blue is the entry.
        EXPECT_EQ(AboutCanvas.Palette[entry] & 0xFFFF00FFu, static_cast<uint32_t>(entry)) << entry;
    }
}

TEST_F(FireworksTest, SizesNoControlHasLeaveTheCanvasEmpty) {
    struct Case {
        int32_t Width, Height;
    };
    const Case cases[] = {{296, 1},         {296, 0},     {296, -3},    {-1, 306},
                          {INT32_MIN, 306}, {32768, 306}, {296, 32768}, {INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        CreateFireCanvas(c.Width, c.Height);
        EXPECT_TRUE(CanvasIsEmpty());
        EXPECT_EQ(Fake.LiveBlocks, 0);
        Game.RandomSeed = 99;
        FireworksTick();
        EXPECT_EQ(Game.RandomSeed, 99u);
        PaintFireCanvas(nullptr);
        EXPECT_EQ(Fake.Indexed8Presents, 0);
        ReleaseFireCanvas();
    }
    // The largest accepted side still builds.
    CreateFireCanvas(MaxCanvasSide, 2);
    EXPECT_EQ(AboutCanvas.Width, MaxCanvasSide + 1);
}

TEST_F(FireworksTest, BuildingOverACanvasReleasesTheOldOne) {
    CreateFireCanvas(296, 306);
    FireworksTick();
    ASSERT_EQ(AboutCanvas.BurstCount, 1);
    CreateFireCanvas(100, 50);
    EXPECT_EQ(AboutCanvas.Width, 104);
    EXPECT_EQ(AboutCanvas.Height, 50);
    EXPECT_EQ(AboutCanvas.BurstCount, 0);
    EXPECT_EQ(AboutCanvas.Bursts[0], nullptr);
    EXPECT_EQ(Fake.LiveBlocks, 4);
}

TEST_F(FireworksTest, TextMaskCountsRowsFromTheBottomAndLeavesTheTopRowDark) {
    // The fake lights the top-left quarter of the raster: rows 0..h/2-1, columns 0..w/2-1.
    struct Case {
        int32_t ClientWidth, ClientHeight;
    };
    const Case cases[] = {{296, 306}, {13, 7}, {0, 2}, {20, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ClientWidth << " x " << c.ClientHeight);
        CreateFireCanvas(c.ClientWidth, c.ClientHeight);
        ASSERT_NE(AboutCanvas.Mask, nullptr);
        const int32_t width = AboutCanvas.Width;
        const int32_t height = AboutCanvas.Height;
        for (int32_t row = 0; row < height; ++row) {
            const int32_t rasterRow = height - 1 - row;
            for (int32_t x = 0; x < width; ++x) {
                const bool lit = row != height - 1 && rasterRow < height / 2 && x < width / 2;
                ASSERT_EQ(AboutCanvas.Mask[row * width + x], lit ? 255 : 0)
                    << "row " << row << " column " << x;
            }
        }
        // Nothing is shown before the first tick.
        for (size_t i = 0; i < CanvasBytes(); ++i) {
            ASSERT_EQ(AboutCanvas.Output[i], 0) << i;
        }
        ReleaseFireCanvas();
    }
}

TEST_F(FireworksTest, LaunchTestDrawsOnlyWhenBurstsAreLive) {
    struct Case {
        int32_t Live;
        bool DrawIsZero;
        bool Launched;
    };
    const Case cases[] = {{0, false, true}, {0, true, true},  {3, true, true},  {3, false, false},
                          {6, true, true},  {7, true, false}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Live << " live, zero draw " << c.DrawIsZero);
        CreateFireCanvas(296, 306);
        Game.RandomSeed = 5;
        for (int32_t i = 0; i < c.Live; ++i) {
            LaunchBurst();
        }
        ASSERT_EQ(AboutCanvas.BurstCount, c.Live);
        const uint32_t seed = SeedWhoseDraw(32, c.DrawIsZero);
        Game.RandomSeed = seed;
        FireworksTick();
        int32_t draws = c.Live > 0 ? 1 : 0;
        ASSERT_EQ(AboutCanvas.BurstCount, c.Live + (c.Launched ? 1 : 0));
        if (c.Launched) {
            // The launch's first draw, right after the test's, is its count of sparks.
            ReferenceRandom random{seed};
            if (c.Live > 0) {
                random.Next(32);
            }
            const int32_t sparks = AboutCanvas.Bursts[c.Live]->SparkCount;
            EXPECT_EQ(sparks, static_cast<int32_t>(random.Next(80)) + 10);
            draws += DrawsOfALaunch(sparks);
        }
        EXPECT_EQ(DrawsBetween(seed, Game.RandomSeed), draws);
        ReleaseFireCanvas();
    }
}

TEST_F(FireworksTest, LaunchDrawsCountOriginAndEverySparkInOrder) {
    CreateFireCanvas(296, 306);
    Game.RandomSeed = 15;
    LaunchBurst();
    ASSERT_EQ(AboutCanvas.BurstCount, 1);
    const Burst& burst = *AboutCanvas.Bursts[0];
    EXPECT_TRUE(burst.Alive);
    // Worked by hand from seed 15: 80 x 2021637196 / 2^32 = 37.6 gives 47 sparks; the origin
    // is 48 x -1 + 153 + 51 = 156 up and 26 x +1 + 152 = 178 across.
    ASSERT_EQ(burst.SparkCount, 47);
    struct Case {
        int32_t Index, VX, VY, Size;
    };
    const Case cases[] = {{46, -120, 76, 48}, {45, 311, 149, 96}, {0, -110, -146, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        const Spark& spark = burst.Sparks[c.Index];
        EXPECT_EQ(spark.X, 178 * 16);
        EXPECT_EQ(spark.Y, 156 * 16);
        EXPECT_EQ(spark.VX, c.VX);
        EXPECT_EQ(spark.VY, c.VY);
        EXPECT_EQ(spark.Size, c.Size);
    }
    EXPECT_EQ(Game.RandomSeed, 478203615u);
    EXPECT_EQ(DrawsBetween(15, Game.RandomSeed), DrawsOfALaunch(47));
    // Every spark starts at the origin.
    for (int32_t i = 0; i < burst.SparkCount; ++i) {
        EXPECT_EQ(burst.Sparks[i].X, 178 * 16) << i;
        EXPECT_EQ(burst.Sparks[i].Y, 156 * 16) << i;
    }
    // Over many launches every drawn value stays in its range: 10 to 89 sparks within a
    // third of the canvas of its centre, 304 x 306 here, and speeds and sizes as drawn.
    for (int32_t round = 0; round < 60; ++round) {
        RemoveBurst(0);
        LaunchBurst();
        const Burst& next = *AboutCanvas.Bursts[0];
        EXPECT_GE(next.SparkCount, 10);
        EXPECT_LE(next.SparkCount, 89);
        for (int32_t i = 0; i < next.SparkCount; ++i) {
            const Spark& spark = next.Sparks[i];
            EXPECT_GE(spark.VX, -319);
            EXPECT_LE(spark.VX, 319);
            EXPECT_GE(spark.VY, -239);
            EXPECT_LE(spark.VY, 239);
            EXPECT_EQ(spark.Size % 16, 0);
            EXPECT_GE(spark.Size, 16);
            EXPECT_LE(spark.Size, 144);
            EXPECT_GT(spark.X, (152 - 101) * 16 - 1);
            EXPECT_LT(spark.X, (152 + 101) * 16);
            EXPECT_GT(spark.Y, (204 - 102) * 16 - 1);
            EXPECT_LT(spark.Y, (204 + 102) * 16);
        }
    }
}

TEST_F(FireworksTest, LaunchIsRefusedAtSevenWithoutDrawing) {
    CreateFireCanvas(296, 306);
    for (int32_t i = 0; i < MaxLiveBursts; ++i) {
        LaunchBurst();
    }
    const int64_t blocks = Fake.LiveBlocks;
    const uint32_t seed = Game.RandomSeed;
    LaunchBurst();
    EXPECT_EQ(AboutCanvas.BurstCount, MaxLiveBursts);
    EXPECT_EQ(AboutCanvas.Bursts[MaxLiveBursts], nullptr);
    EXPECT_EQ(Game.RandomSeed, seed);
    EXPECT_EQ(Fake.LiveBlocks, blocks);
}

TEST_F(FireworksTest, RemovalKeepsTheOthersInOrder) {
    struct Case {
        int32_t Slot;
        std::vector<int32_t> Left; // indices of the first five bursts that remain
    };
    const Case cases[] = {{2, {0, 1, 3, 4}},     {0, {1, 2, 3, 4}},    {4, {0, 1, 2, 3}},
                          {-1, {0, 1, 2, 3, 4}}, {5, {0, 1, 2, 3, 4}}, {8, {0, 1, 2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Slot);
        CreateFireCanvas(296, 306);
        for (int32_t i = 0; i < 5; ++i) {
            LaunchBurst();
        }
        Burst* before[5];
        std::memcpy(before, AboutCanvas.Bursts, sizeof before);
        RemoveBurst(c.Slot);
        ASSERT_EQ(AboutCanvas.BurstCount, static_cast<int32_t>(c.Left.size()));
        for (size_t i = 0; i < c.Left.size(); ++i) {
            EXPECT_EQ(AboutCanvas.Bursts[i], before[c.Left[i]]) << i;
        }
        for (int32_t slot = AboutCanvas.BurstCount; slot < BurstSlots; ++slot) {
            EXPECT_EQ(AboutCanvas.Bursts[slot], nullptr) << slot;
        }
        EXPECT_EQ(Fake.LiveBlocks, 4 + 2 * AboutCanvas.BurstCount);
        ReleaseFireCanvas();
    }
}

TEST_F(FireworksTest, TickDropsEveryDeadBurstAndKeepsTheLiveInOrder) {
    CreateFireCanvas(296, 306);
    const Spark high{1600, 3200, 0, 0, 16};
    Burst* bursts[5];
    for (Burst*& burst : bursts) {
        burst = MakeBurst({high});
        AddBurst(burst);
    }
    // Two dead side by side: the walk must look at the slot again after a removal.
    bursts[1]->Alive = false;
    bursts[2]->Alive = false;
    bursts[4]->Alive = false;
    Game.RandomSeed = SeedWhoseDraw(32, false);
    FireworksTick();
    ASSERT_EQ(AboutCanvas.BurstCount, 2);
    EXPECT_EQ(AboutCanvas.Bursts[0], bursts[0]);
    EXPECT_EQ(AboutCanvas.Bursts[1], bursts[3]);
    EXPECT_EQ(AboutCanvas.Bursts[2], nullptr);
}

TEST_F(FireworksTest, BurstThatDiesIsPaintedOnceMoreThenRemoved) {
    CreateFireCanvas(296, 306);
    // Half a pixel up and at rest: gravity takes it to -16 in the first move.
    AddBurst(MakeBurst({Spark{1600, 8, 0, 0, 48}}));
    Game.RandomSeed = SeedWhoseDraw(32, false);
    FireworksTick();
    ASSERT_EQ(AboutCanvas.BurstCount, 1);
    EXPECT_FALSE(AboutCanvas.Bursts[0]->Alive);
    EXPECT_EQ(AboutCanvas.Bursts[0]->Sparks[0].Y, -16);
    // Painted at rows (-16 - 24) / 16 = -2 .. 0 and columns 98..100, then cooled: 254 / 4.
    for (int32_t column = 97; column <= 101; ++column) {
        const uint8_t expected = column >= 98 && column <= 100 ? 63 : 0;
        EXPECT_EQ(HeatAt(column, 0), expected) << column;
    }
    Game.RandomSeed = SeedWhoseDraw(32, false);
    FireworksTick();
    EXPECT_EQ(AboutCanvas.BurstCount, 0);
    EXPECT_EQ(AboutCanvas.Bursts[0], nullptr);
    EXPECT_EQ(Fake.LiveBlocks, 4);
}

TEST_F(FireworksTest, NewBurstMovesOnceBeforeItIsPainted) {
    CreateFireCanvas(296, 306);
    Game.RandomSeed = 15;
    FireworksTick();
    ASSERT_EQ(AboutCanvas.BurstCount, 1);
    // Spark 46 was drawn at (178, 156) x 16 with VX -120 and VY 76 (worked out above): drag
    // and gravity make that -112 and 100 before its first paint.
    const Spark& last = AboutCanvas.Bursts[0]->Sparks[46];
    EXPECT_EQ(last.VX, -112);
    EXPECT_EQ(last.VY, 100);
    EXPECT_EQ(last.X, 178 * 16 + 112);
    EXPECT_EQ(last.Y, 156 * 16 - 100);
}

TEST_F(FireworksTest, DragSlowsSidewaysSpeedToOnePixelATick) {
    struct Case {
        int32_t VX, AfterOne, AfterTwo;
    };
    const Case cases[] = {{17, 9, 9},       {16, 16, 16},   {-16, -16, -16}, {-17, -9, -9},
                          {24, 16, 16},     {25, 17, 9},    {0, 0, 0},       {100, 92, 84},
                          {-100, -92, -84}, {319, 311, 303}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.VX);
        Spark spark{0, 100000, c.VX, 0, 16};
        Burst burst{true, 1, &spark};
        MoveBurst(&burst);
        EXPECT_EQ(spark.VX, c.AfterOne);
        MoveBurst(&burst);
        EXPECT_EQ(spark.VX, c.AfterTwo);
        EXPECT_EQ(spark.X, -c.AfterOne - c.AfterTwo);
    }
}

TEST_F(FireworksTest, SparkFollowsDragAndGravity) {
    Spark spark{1600, 3200, 100, -200, 48};
    Burst burst{true, 1, &spark};
    MoveBurst(&burst);
    EXPECT_EQ(spark.X, 1508);
    EXPECT_EQ(spark.Y, 3376);
    EXPECT_EQ(spark.VX, 92);
    EXPECT_EQ(spark.VY, -176);
    MoveBurst(&burst);
    EXPECT_EQ(spark.X, 1424);
    EXPECT_EQ(spark.Y, 3528);
    EXPECT_EQ(spark.VX, 84);
    EXPECT_EQ(spark.VY, -152);
    EXPECT_TRUE(burst.Alive);
}

TEST_F(FireworksTest, OnlyHeightAboveTheBottomKeepsABurstAlive) {
    struct Case {
        std::vector<Spark> Sparks;
        bool Alive;
    };
    const Case cases[] = {
        {{{0, 25, 0, 0, 16}}, true},                     // 25 - 24 = 1 > 0
        {{{0, 24, 0, 0, 16}}, false},                    // lands on 0
        {{{0, 0, 0, -30, 16}}, true},                    // rising from the bottom
        {{{0, 10, 0, 0, 16}, {0, 500, 0, 0, 16}}, true}, // one spark is enough
        {{{0, 10, 0, 0, 16}, {0, 20, 0, 0, 16}}, false}, // every spark down
        {{{-99999, 500, 0, 0, 16}}, true},               // far off to the side
        {{{0, 999999, 0, 0, 16}}, true},                 // far over the top
        {{}, false},                                     // no sparks at all
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::vector<Spark> sparks = cases[i].Sparks;
        Burst burst{true, static_cast<int32_t>(sparks.size()), sparks.data()};
        MoveBurst(&burst);
        EXPECT_EQ(burst.Alive, cases[i].Alive);
    }
    // Once cleared, a burst stays dead even if a spark were above again.
    Spark spark{0, 500, 0, 0, 16};
    Burst dead{false, 1, &spark};
    MoveBurst(&dead);
    EXPECT_FALSE(dead.Alive);
}

// Every cell of Heat that holds 254, as (column, row) pairs in row order.
std::vector<std::pair<int32_t, int32_t>> PaintedCells() {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t row = 0; row < AboutCanvas.Height; ++row) {
        for (int32_t column = 0; column < AboutCanvas.Width; ++column) {
            const uint8_t value = HeatAt(column, row);
            EXPECT_TRUE(value == 0 || value == 254) << column << ", " << row;
            if (value == 254) {
                cells.emplace_back(column, row);
            }
        }
    }
    return cells;
}

std::vector<std::pair<int32_t, int32_t>> Square(int32_t left, int32_t bottom, int32_t right,
                                                int32_t top) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t row = bottom; row < top; ++row) {
        for (int32_t column = left; column < right; ++column) {
            cells.emplace_back(column, row);
        }
    }
    return cells;
}

TEST_F(FireworksTest, SparkPaintsItsSquareAroundItsCentre) {
    CreateFireCanvas(296, 306);
    Spark spark{1600, 3200, 0, 0, 48};
    Burst burst{true, 1, &spark};
    PaintBurst(&burst);
    EXPECT_EQ(PaintedCells(), Square(98, 198, 101, 201));
}

TEST_F(FireworksTest, EdgesJustBelowZeroPaintFromZeroWithTheFullSide) {
    CreateFireCanvas(296, 306);
    for (int32_t edge = -15; edge <= 0; ++edge) {
        SCOPED_TRACE(edge);
        // Size 32: the left edge is X - 16, the bottom edge Y - 16.
        Spark left{edge + 16, 16 * 10 + 16, 0, 0, 32};
        Spark bottom{16 * 10 + 16, edge + 16, 0, 0, 32};
        for (const Spark& spark : {left, bottom}) {
            Spark copy = spark;
            Burst burst{true, 1, &copy};
            ClearHeat();
            PaintBurst(&burst);
            const bool isLeft = spark.X == left.X && spark.Y == left.Y;
            EXPECT_EQ(PaintedCells(), isLeft ? Square(0, 10, 2, 12) : Square(10, 0, 12, 2));
        }
    }
    // A whole pixel out is cut off: only one column remains.
    Spark out{-16 + 16, 16 * 10 + 16, 0, 0, 32};
    Burst burst{true, 1, &out};
    ClearHeat();
    PaintBurst(&burst);
    EXPECT_EQ(PaintedCells(), Square(0, 10, 1, 12));
}

TEST_F(FireworksTest, SquaresAreClippedAndNeverTouchTheTopRowOrLastColumn) {
    CreateFireCanvas(20, 12); // 24 x 12
    const int32_t w = AboutCanvas.Width;
    const int32_t h = AboutCanvas.Height;
    struct Case {
        int32_t Column, Row, Side;
        int32_t Left, Bottom, Right, Top; // the painted cells, right and top exclusive
    };
    const Case cases[] = {
        {3, 4, 2, 3, 4, 5, 6},
        {-1, -1, 3, 0, 0, 2, 2},
        {w - 3, 2, 5, 21, 2, 23, 7}, // stops at column w - 2
        {5, h - 3, 9, 5, 9, 14, 11}, // stops at row h - 2
        {w - 2, h - 2, 9, 22, 10, 23, 11},
        {w - 1, 0, 3, 0, 0, 0, 0}, // the last column alone: nothing
        {0, h - 1, 3, 0, 0, 0, 0}, // the top row alone: nothing
        {-5, 0, 5, 0, 0, 0, 0},    // ends just left of the canvas
        {-5, 0, 6, 0, 0, 1, 6},
        {0, -9, 9, 0, 0, 0, 0}, // ends just below the canvas
        {4, 4, 0, 0, 0, 0, 0},
        {4, 4, -3, 0, 0, 0, 0},
        {-100, -100, 500, 0, 0, 23, 11}, // covers everything it may
        {INT32_MAX - 1, 0, 9, 0, 0, 0, 0},
        {0, INT32_MAX - 1, 9, 0, 0, 0, 0},
        {INT32_MIN, INT32_MIN, 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Column << ", " << c.Row << ", " << c.Side);
        ClearHeat();
        FillSquare(c.Column, c.Row, c.Side);
        EXPECT_EQ(PaintedCells(), Square(c.Left, c.Bottom, c.Right, c.Top));
    }
}

TEST_F(FireworksTest, SparksFarOutsideAreClippedSafely) {
    CreateFireCanvas(20, 12);
    std::vector<Spark> sparks = {{INT32_MIN, INT32_MIN, 0, 0, 144},
                                 {INT32_MAX, INT32_MAX, 0, 0, 144},
                                 {INT32_MAX, 16 * 5, 0, 0, 144},
                                 {16 * 5, INT32_MIN, 0, 0, 144}};
    Burst burst{true, static_cast<int32_t>(sparks.size()), sparks.data()};
    PaintBurst(&burst);
    EXPECT_TRUE(PaintedCells().empty());
}

// Rows 0..2 of Heat after one CoolAndCompose, as (column, value) pairs of the nonzero cells.
using Row = std::vector<std::pair<int32_t, int>>;
std::vector<Row> CooledRows(int32_t column, int32_t row, int32_t rows) {
    ClearHeat();
    HeatAt(column, row) = 254;
    CoolAndCompose();
    std::vector<Row> result;
    for (int32_t y = 0; y < rows; ++y) {
        Row cells;
        for (int32_t x = 0; x < AboutCanvas.Width; ++x) {
            if (HeatAt(x, y) != 0) {
                cells.emplace_back(x, HeatAt(x, y));
            }
        }
        result.push_back(cells);
    }
    return result;
}

// The three rows from row up after a lone 254 at (column, row) has cooled once.
std::vector<Row> RowsAboveLoneSpark(int32_t column, int32_t row) {
    const std::vector<Row> rows = CooledRows(column, row, row + 3);
    for (int32_t y = 0; y < row; ++y) {
        EXPECT_TRUE(rows[static_cast<size_t>(y)].empty()) << "row " << y;
    }
    return std::vector<Row>(rows.begin() + row, rows.end());
}

TEST_F(FireworksTest, HeatRisesAndFadesInOnePass) {
    // Widths of one narrow piece, of wide pieces and a narrow one, and of wide pieces only;
    // the bottom rows, where the row below is the first in memory, and the rows above.
    for (int32_t clientWidth : {0, 39, 40}) {
        CreateFireCanvas(clientWidth, 8);
        const int32_t w = AboutCanvas.Width;
        for (int32_t row : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "width " << w << " row " << row);
            // Away from the sides, at every kind of place the row is worked in pieces.
            for (int32_t c : {2, 5, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 39, 40, w - 3}) {
                if (c > w - 3) {
                    continue;
                }
                SCOPED_TRACE(c);
                const std::vector<Row> expected = {
                    {{c, 63}},
                    {{c - 1, 15}, {c, 15}, {c + 1, 15}},
                    {{c - 2, 3}, {c - 1, 7}, {c, 11}, {c + 1, 7}, {c + 2, 3}}};
                EXPECT_EQ(RowsAboveLoneSpark(c, row), expected);
            }
            struct Case {
                int32_t Column;
                std::vector<Row> Rows;
            };
            const Case sides[] = {
                {0, {{{0, 63}}, {{0, 15}, {1, 15}}, {{0, 7}, {1, 7}, {2, 3}}}},
                {1, {{{1, 63}}, {{0, 15}, {1, 15}, {2, 15}}, {{0, 7}, {1, 11}, {2, 7}, {3, 3}}}},
                {w - 1,
                 {{{w - 1, 63}}, {{w - 2, 15}, {w - 1, 15}}, {{w - 3, 3}, {w - 2, 7}, {w - 1, 7}}}},
                {w - 2,
                 {{{w - 2, 63}},
                  {{w - 3, 15}, {w - 2, 15}, {w - 1, 15}},
                  {{w - 4, 3}, {w - 3, 7}, {w - 2, 11}, {w - 1, 7}}}},
            };
            for (const Case& c : sides) {
                SCOPED_TRACE(c.Column);
                EXPECT_EQ(RowsAboveLoneSpark(c.Column, row), c.Rows);
            }
        }
        ReleaseFireCanvas();
    }
}

// Cooling and composing a whole picture of known values against the rule worked cell by cell.
TEST_F(FireworksTest, CoolingMatchesTheRuleOnABusyPicture) {
    // Canvases of 8 to 304 columns: one narrow span; whole wide spans with a narrow one over,
    // or none.
    for (int32_t clientWidth : {0, 24, 39, 40, 50, 63, 90, 296, 300}) {
        SCOPED_TRACE(clientWidth);
        CreateFireCanvas(clientWidth, 13);
        const int32_t w = AboutCanvas.Width;
        const int32_t h = AboutCanvas.Height;
        // Every mix of odd and even values, both ends of the range among them.
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t x = 0; x < w; ++x) {
                const int32_t value = (x * 37 + row * 101) % 255;
                HeatAt(x, row) = static_cast<uint8_t>(row % 4 == 2 ? (value % 2) * 254 : value);
            }
        }
        // Text over the ends of every row and scattered between them.
        for (size_t i = 0; i < CanvasBytes(); ++i) {
            const size_t x = i % static_cast<size_t>(w);
            const bool lit = x == 0 || x == static_cast<size_t>(w - 1) || i % 7 == 3;
            AboutCanvas.Mask[i] = lit ? 255 : 0;
        }
        std::vector<int32_t> expected(CanvasBytes());
        auto at = [&](int32_t x, int32_t row) -> int32_t {
            if (x < 0 || x >= w || row < 0) {
                return 0;
            }
            return expected[static_cast<size_t>(row * w + x)];
        };
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t x = 0; x < w; ++x) {
                const int32_t sum =
                    HeatAt(x, row) + at(x - 1, row - 1) + at(x, row - 1) + at(x + 1, row - 1);
                expected[static_cast<size_t>(row * w + x)] = sum / 4;
            }
        }
        CoolAndCompose();
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t x = 0; x < w; ++x) {
                ASSERT_EQ(HeatAt(x, row), at(x, row)) << "row " << row << " column " << x;
                const size_t i = static_cast<size_t>(row * w + x);
                ASSERT_EQ(AboutCanvas.Output[i], AboutCanvas.Mask[i] != 0 ? 255 : at(x, row))
                    << "row " << row << " column " << x;
            }
        }
        ReleaseFireCanvas();
    }
}

// The whole animation written out again cell by cell, straight from the rule: launch, drop
// the dead, move, paint every square, cool and compose. Its own generator and bursts; only
// the text mask is taken from the canvas.
struct ReferenceFireworks {
    int32_t W, H;
    ReferenceRandom Random;
    std::vector<uint8_t> Heat, Mask, Output;
    struct Firework {
        bool Alive;
        std::vector<Spark> Sparks;
    };
    std::vector<Firework> Bursts;

    void Launch() {
        if (Bursts.size() >= 7) {
            return;
        }
        const int32_t n = static_cast<int32_t>(Random.Next(80)) + 10;
        const int32_t a = static_cast<int32_t>(Random.Next(static_cast<uint32_t>(H / 3)));
        const int32_t y = a * Random.Sign() + H / 2 + H / 6;
        const int32_t b = static_cast<int32_t>(Random.Next(static_cast<uint32_t>(W / 3)));
        const int32_t x = b * Random.Sign() + W / 2;
        Firework burst{true, std::vector<Spark>(static_cast<size_t>(n))};
        for (int32_t i = n - 1; i >= 0; --i) {
            Spark& spark = burst.Sparks[static_cast<size_t>(i)];
            spark.X = x * 16;
            spark.Y = y * 16;
            spark.VX = static_cast<int32_t>(Random.Next(320));
            spark.VX *= Random.Sign();
            spark.VY = -static_cast<int32_t>(Random.Next(240));
            if (Random.Next(3) == 0) {
                spark.VY = -spark.VY;
            }
            spark.Size = (static_cast<int32_t>(Random.Next(9)) + 1) * 16;
        }
        Bursts.push_back(burst);
    }

    void Tick() {
        if (Bursts.empty() || Random.Next(32) == 0) {
            Launch();
        }
        std::vector<Firework> live;
        for (const Firework& burst : Bursts) {
            if (burst.Alive) {
                live.push_back(burst);
            }
        }
        Bursts = live;
        for (Firework& burst : Bursts) {
            bool above = false;
            for (Spark& spark : burst.Sparks) {
                if (spark.VX > 16) {
                    spark.VX -= 8;
                } else if (spark.VX < -16) {
                    spark.VX += 8;
                }
                spark.VY += 24;
                spark.X -= spark.VX;
                spark.Y -= spark.VY;
                above = above || spark.Y > 0;
            }
            burst.Alive = above;
        }
        for (const Firework& burst : Bursts) {
            for (const Spark& spark : burst.Sparks) {
                const int32_t column = (spark.X - spark.Size / 2) / 16;
                const int32_t row = (spark.Y - spark.Size / 2) / 16;
                const int32_t side = spark.Size / 16;
                for (int32_t y = std::max(row, 0); y < std::min(row + side, H - 1); ++y) {
                    for (int32_t x = std::max(column, 0); x < std::min(column + side, W - 1); ++x) {
                        Heat[static_cast<size_t>(y * W + x)] = 254;
                    }
                }
            }
        }
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                int32_t sum = Heat[static_cast<size_t>(y * W + x)];
                for (int32_t dx = -1; dx <= 1 && y > 0; ++dx) {
                    if (x + dx >= 0 && x + dx < W) {
                        sum += Heat[static_cast<size_t>((y - 1) * W + x + dx)];
                    }
                }
                Heat[static_cast<size_t>(y * W + x)] = static_cast<uint8_t>(sum / 4);
            }
        }
        for (size_t i = 0; i < Heat.size(); ++i) {
            Output[i] = static_cast<uint8_t>(Heat[i] | Mask[i]);
        }
    }
};

// Every picture of a long showing, and the heat under it, equals the rule's byte for byte,
// on canvases that end in a wide span, a narrow one, or both.
TEST_F(FireworksTest, TicksMatchTheRuleWrittenOutCellByCell) {
    struct Case {
        int32_t ClientWidth, ClientHeight, Ticks;
    };
    const Case cases[] = {
        {296, 306, 200}, {295, 120, 120}, {90, 80, 120}, {50, 60, 120}, {20, 40, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "client width " << c.ClientWidth);
        Game.RandomSeed = 4242;
        CreateFireCanvas(c.ClientWidth, c.ClientHeight);
        const size_t bytes = CanvasBytes();
        ReferenceFireworks rule{AboutCanvas.Width,
                                AboutCanvas.Height,
                                {Game.RandomSeed},
                                std::vector<uint8_t>(bytes),
                                std::vector<uint8_t>(AboutCanvas.Mask, AboutCanvas.Mask + bytes),
                                std::vector<uint8_t>(bytes),
                                {}};
        for (int32_t tick = 0; tick < c.Ticks; ++tick) {
            FireworksTick();
            rule.Tick();
            ASSERT_EQ(AboutCanvas.BurstCount, static_cast<int32_t>(rule.Bursts.size()))
                << "tick " << tick;
            ASSERT_TRUE(std::equal(rule.Heat.begin(), rule.Heat.end(), AboutCanvas.Heat))
                << "tick " << tick;
            ASSERT_TRUE(std::equal(rule.Output.begin(), rule.Output.end(), AboutCanvas.Output))
                << "tick " << tick;
        }
        EXPECT_EQ(Game.RandomSeed, rule.Random.Seed);
        ReleaseFireCanvas();
    }
}

TEST_F(FireworksTest, CoolingNeverReachesDownOrWrapsAround) {
    CreateFireCanvas(40, 8);
    const int32_t w = AboutCanvas.Width;
    // A cell higher up cools to a quarter and leaves the rows below it alone.
    const std::vector<Row> rows = CooledRows(10, 3, 5);
    EXPECT_EQ(rows, (std::vector<Row>{{}, {}, {}, {{10, 63}}, {{9, 15}, {10, 15}, {11, 15}}}));
    // The end of a row does not feed the start of the next one.
    const std::vector<Row> edge = CooledRows(w - 1, 2, 4);
    EXPECT_EQ(edge, (std::vector<Row>{{}, {}, {{w - 1, 63}}, {{w - 2, 15}, {w - 1, 15}}}));
    // The top row cools from below like any other and the pass ends there.
    const std::vector<Row> top = CooledRows(5, AboutCanvas.Height - 2, AboutCanvas.Height);
    EXPECT_EQ(top.back(), (Row{{4, 15}, {5, 15}, {6, 15}}));
}

TEST_F(FireworksTest, PictureKeepsItsInvariantsOverManyTicks) {
    CreateFireCanvas(296, 306);
    Game.RandomSeed = 2024;
    const size_t bytes = CanvasBytes();
    const int32_t w = AboutCanvas.Width;
    int32_t mostBursts = 0;
    for (int32_t tick = 0; tick < 400; ++tick) {
        FireworksTick();
        ASSERT_LE(AboutCanvas.BurstCount, MaxLiveBursts);
        mostBursts = std::max(mostBursts, AboutCanvas.BurstCount);
        size_t bad = 0;
        while (bad < bytes) {
            const uint8_t heat = AboutCanvas.Heat[bad];
            const uint8_t mask = AboutCanvas.Mask[bad];
            const bool topRow = bad >= bytes - static_cast<size_t>(w);
            const bool maskOk = mask == 0 || (mask == 255 && !topRow);
            if (heat == 255 || !maskOk || AboutCanvas.Output[bad] != (mask != 0 ? 255 : heat)) {
                break;
            }
            ++bad;
        }
        ASSERT_EQ(bad, bytes) << "tick " << tick;
    }
    EXPECT_GT(mostBursts, 1);
}

TEST_F(FireworksTest, PaintHandsThePictureAndItsColoursToThePlatform) {
    PaintFireCanvas(nullptr);
    EXPECT_EQ(Fake.Indexed8Presents, 0);
    CreateFireCanvas(294, 306);
    FireworksTick();
    PaintFireCanvas(nullptr);
    EXPECT_EQ(Fake.Indexed8Presents, 1);
    EXPECT_EQ(Fake.LastIndexed8Size.Width, 296); // rounded up to a multiple of 8
    EXPECT_EQ(Fake.LastIndexed8Size.Height, 306);
    EXPECT_EQ(Fake.LastIndexed8Pixels, AboutCanvas.Output);
    ASSERT_EQ(Fake.LastIndexed8Palette.size(), 256u);
    for (int32_t i = 0; i < FirePaletteSize; ++i) {
        EXPECT_EQ(Fake.LastIndexed8Palette[static_cast<size_t>(i)], AboutCanvas.Palette[i]) << i;
    }
    ReleaseFireCanvas();
    PaintFireCanvas(nullptr);
    EXPECT_EQ(Fake.Indexed8Presents, 1);
}

TEST_F(FireworksTest, ReleasingAnEmptyCanvasDoesNothing) {
    ReleaseFireCanvas();
    EXPECT_TRUE(CanvasIsEmpty());
    CreateFireCanvas(296, 306);
    for (int32_t tick = 0; tick < 20; ++tick) {
        FireworksTick();
    }
    ReleaseFireCanvas();
    EXPECT_TRUE(CanvasIsEmpty());
    EXPECT_EQ(Fake.LiveBlocks, 0);
    ReleaseFireCanvas();
    EXPECT_TRUE(CanvasIsEmpty());
    // An empty canvas neither draws nor paints.
    const uint32_t seed = Game.RandomSeed;
    FireworksTick();
    EXPECT_EQ(Game.RandomSeed, seed);
}

TEST_F(FireworksTest, SecondCanvasStartsWithoutBursts) {
    CreateFireCanvas(296, 306);
    Game.RandomSeed = 3;
    for (int32_t tick = 0; tick < 200 && AboutCanvas.BurstCount < 2; ++tick) {
        FireworksTick();
    }
    ASSERT_GE(AboutCanvas.BurstCount, 2);
    ReleaseFireCanvas();
    CreateFireCanvas(296, 306);
    EXPECT_EQ(AboutCanvas.BurstCount, 0);
    for (Burst* burst : AboutCanvas.Bursts) {
        EXPECT_EQ(burst, nullptr);
    }
    for (size_t i = 0; i < CanvasBytes(); ++i) {
        ASSERT_EQ(AboutCanvas.Heat[i], 0) << i;
        ASSERT_EQ(AboutCanvas.Output[i], 0) << i;
    }
}

TEST_F(FireworksTest, EveryAllocationMayFail) {
    struct Case {
        int64_t Allowed; // allocations that succeed
        bool Built;      // the four picture blocks
        int32_t Bursts;  // after the first tick
        int32_t Draws;   // made by the first tick
    };
    // Heat, Mask, Output, Palette, then the first burst and its sparks.
    const Case cases[] = {{0, false, 0, 0}, {1, false, 0, 0}, {2, false, 0, 0}, {3, false, 0, 0},
                          {4, true, 0, 0},  {5, true, 0, 5},  {6, true, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Allowed);
        Fake.AllocationsLeft = c.Allowed;
        CreateFireCanvas(296, 306);
        EXPECT_EQ(CanvasIsEmpty(), !c.Built);
        EXPECT_EQ(Fake.LiveBlocks, c.Built ? 4 : 0);
        Game.RandomSeed = 15;
        FireworksTick();
        EXPECT_EQ(AboutCanvas.BurstCount, c.Bursts);
        EXPECT_EQ(Fake.LiveBlocks, c.Built ? 4 + 2 * c.Bursts : 0);
        if (c.Draws >= 0) {
            EXPECT_EQ(DrawsBetween(15, Game.RandomSeed), c.Draws);
        }
        if (c.Built) {
            // The tick still composed the picture: the text over cold heat.
            EXPECT_EQ(std::memcmp(AboutCanvas.Output, AboutCanvas.Mask, CanvasBytes()) == 0,
                      c.Bursts == 0);
        }
        FireworksTick();
        PaintFireCanvas(nullptr);
        EXPECT_EQ(Fake.Indexed8Presents, c.Built ? 1 : 0);
        ReleaseFireCanvas();
        EXPECT_TRUE(CanvasIsEmpty());
        EXPECT_EQ(Fake.LiveBlocks, 0);
        ResetFake();
    }
}

TEST_F(FireworksTest, InnerStepsOnAnEmptyCanvasTouchNothing) {
    FillSquare(0, 0, 9);
    CoolAndCompose();
    BuildTextMask();
    BuildFirePalette();
    MoveBurst(nullptr);
    PaintBurst(nullptr);
    RemoveBurst(0);
    EXPECT_TRUE(CanvasIsEmpty());
}

} // namespace
