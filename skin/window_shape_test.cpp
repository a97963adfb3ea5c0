// Tests of the colour-key scan: the runs found, the batches handed on, clipping, failures.
#include "skin/window_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace {

constexpr uint32_t Key = KeyColour;

// A picture that frees itself; rows are given as text, 'k' being the key colour and any
// other letter a colour of its own.
struct TestImage {
    CoreImage Image{0, 0, nullptr};
    TestImage(int32_t width, int32_t height, uint32_t fill) {
        EXPECT_TRUE(CreateCoreImage(&Image, width, height));
        for (int32_t i = 0; i < width * height; ++i) {
            Image.Pixels[i] = fill;
        }
    }
    explicit TestImage(const std::vector<std::string>& rows)
        : TestImage(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), 0) {
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x) {
                char c = rows[y][x];
                Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y)) =
                    c == 'k' ? Key : 0x000100u * static_cast<uint32_t>(c);
            }
        }
    }
    ~TestImage() { FreeCoreImage(&Image); }
    uint32_t& Pixel(int32_t x, int32_t y) { return Image.Pixels[y * Image.Width + x]; }
};

class WindowShape : public ::testing::Test {
  protected:
    void SetUp() override { ResetFake(); }
    void TearDown() override {
        FreeFakeRegions();
        // Every block the scan took has been given back.
        EXPECT_EQ(Fake.LiveBlocks, 0);
        ResetFake();
    }
    void Scan(const CoreImage* image, Rect clip, uint32_t key = Key) {
        int64_t before = Fake.LiveBlocks;
        Region = RegionFromColourKey(image, key, clip);
        EXPECT_EQ(Fake.LiveBlocks, before) << "the rectangle block was not freed";
    }
    void ScanWhole(const TestImage& image, uint32_t key = Key) {
        Scan(&image.Image, Rect{0, 0, image.Image.Width, image.Image.Height}, key);
    }
    PlatformRegion* Region = nullptr;
};

// Every rectangle handed on, in order, over all batches.
std::vector<Rect> AllRects() {
    std::vector<Rect> all;
    for (const RecordedBatch& batch : Fake.Batches) {
        all.insert(all.end(), batch.Rects.begin(), batch.Rects.end());
    }
    return all;
}

// Each batch's bound is exactly the box around its rectangles (or the empty bound).
void ExpectBoundsMatch() {
    for (const RecordedBatch& batch : Fake.Batches) {
        ASSERT_EQ(batch.Count, batch.Rects.size());
        Rect box = EmptyBatchBound;
        for (const Rect& r : batch.Rects) {
            box = Rect{std::min(box.Left, r.Left), std::min(box.Top, r.Top),
                       std::max(box.Right, r.Right), std::max(box.Bottom, r.Bottom)};
        }
        EXPECT_EQ(batch.Bound, box);
    }
}

std::string Show(const std::vector<Rect>& rects) {
    std::string text;
    for (const Rect& r : rects) {
        text += "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ") ";
    }
    return text;
}

// One row of five pixels and the runs it must give.
struct RowCase {
    const char* Row;
    std::vector<Rect> Runs; // at y 0
};

TEST_F(WindowShape, RowsGiveTheirMaximalRunsOfNonKeyPixels) {
    const RowCase cases[] = {
        {"kAAkB", {{1, 0, 3, 1}, {4, 0, 5, 1}}},
        {"ABCDE", {{0, 0, 5, 1}}}, // different colours still make one run
        {"kkkkk", {}},
        {"Akkkk", {{0, 0, 1, 1}}},
        {"kkkkA", {{4, 0, 5, 1}}},
        {"AkAkA", {{0, 0, 1, 1}, {2, 0, 3, 1}, {4, 0, 5, 1}}},
        {"kkAAk", {{2, 0, 4, 1}}},
    };
    for (const RowCase& c : cases) {
        ResetFake();
        TestImage image({c.Row});
        ScanWhole(image);
        ASSERT_NE(Region, nullptr) << c.Row;
        ASSERT_EQ(Fake.Batches.size(), 1u) << c.Row;
        EXPECT_EQ(Show(AllRects()), Show(c.Runs)) << c.Row;
        ExpectBoundsMatch();
        FreeFakeRegions();
        Region = nullptr;
    }
}

TEST_F(WindowShape, RunsOfNeighbouringRowsAreNotMerged) {
    TestImage image({"kAAk", "kAAk", "AkkA"});
    ScanWhole(image);
    std::vector<Rect> expected{{1, 0, 3, 1}, {1, 1, 3, 2}, {0, 2, 1, 3}, {3, 2, 4, 3}};
    EXPECT_EQ(Show(AllRects()), Show(expected));
    ExpectBoundsMatch();
}

TEST_F(WindowShape, NoKeyPixelGivesOneFullWidthRectanglePerRow) {
    TestImage image(7, 4, 0x123456);
    ScanWhole(image);
    ASSERT_NE(Region, nullptr);
    std::vector<Rect> expected;
    for (int32_t y = 0; y < 4; ++y) {
        expected.push_back(Rect{0, y, 7, y + 1});
    }
    EXPECT_EQ(Show(AllRects()), Show(expected));
    ASSERT_EQ(Fake.Batches.size(), 1u);
    EXPECT_EQ(Fake.Batches[0].Bound, (Rect{0, 0, 7, 4}));
}

TEST_F(WindowShape, AllKeyGivesAnEmptyRegionThroughOneEmptyBatch) {
    TestImage image(6, 3, Key);
    ScanWhole(image);
    EXPECT_NE(Region, nullptr);
    ASSERT_EQ(Fake.Batches.size(), 1u);
    EXPECT_EQ(Fake.Batches[0].Count, 0u);
    EXPECT_EQ(Fake.Batches[0].Bound, EmptyBatchBound);
}

TEST_F(WindowShape, BitsAboveTheColourNeverSaveAKeyPixel) {
    TestImage image(4, 1, Key);
    image.Pixel(0, 0) = 0xFF000000u | Key; // cut away
    image.Pixel(1, 0) = 0x01000000u | Key; // cut away
    image.Pixel(2, 0) = 0xFF123456u;       // kept, whatever its top bits
    image.Pixel(3, 0) = 0x00FF00FEu;       // one colour bit off the key: kept
    ScanWhole(image);
    EXPECT_EQ(Show(AllRects()), Show({{2, 0, 4, 1}}));
    // The key's own top bits are ignored the same way.
    Fake.Batches.clear();
    FreeFakeRegions();
    ScanWhole(image, 0xAB000000u | Key);
    EXPECT_EQ(Show(AllRects()), Show({{2, 0, 4, 1}}));
}

// Which columns and rows a clip scans, on a 30 x 10 picture without key pixels.
struct ClipCase {
    Rect Clip;
    int32_t X0, XEnd, Y0, Y1; // columns X0..XEnd-1 and rows Y0..Y1 expected
};

TEST_F(WindowShape, ClipRightAndBottomAreInclusiveAndCutToThePicture) {
    const ClipCase cases[] = {
        {{10, 5, 19, 7}, 10, 20, 5, 7},
        {{0, 0, 30, 10}, 0, 30, 0, 9},
        {{0, 0, 29, 9}, 0, 30, 0, 9},
        {{-5, -8, 1000, 1000}, 0, 30, 0, 9},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0, 30, 0, 9},
        {{29, 9, 29, 9}, 29, 30, 9, 9},
        {{3, 2, 3, 2}, 3, 4, 2, 2},
        {{5, 0, 4, 9}, 0, 0, 0, 9},   // right before left: rows yield nothing
        {{0, 6, 29, 5}, 0, 30, 6, 5}, // bottom above top: no row
        {{30, 0, 40, 9}, 0, 0, 0, 9}, // right of the picture
        {{0, 10, 29, 20}, 0, 30, 10, 9},
        {{-10, -10, -1, -1}, 0, 0, 0, -1},
    };
    TestImage image(30, 10, 0x000001);
    for (const ClipCase& c : cases) {
        Fake.Batches.clear();
        Scan(&image.Image, c.Clip);
        ASSERT_NE(Region, nullptr);
        std::vector<Rect> expected;
        for (int32_t y = c.Y0; y <= c.Y1 && c.XEnd > c.X0; ++y) {
            expected.push_back(Rect{c.X0, y, c.XEnd, y + 1});
        }
        EXPECT_EQ(Show(AllRects()), Show(expected)) << "clip " << Show({c.Clip});
        ExpectBoundsMatch();
        FreeFakeRegions();
        Region = nullptr;
    }
}

TEST_F(WindowShape, KeyPixelsOutsideTheClipDoNotSplitARun) {
    TestImage image({"kAAAk", "kkkkk"});
    Scan(&image.Image, Rect{1, 0, 3, 0});
    EXPECT_EQ(Show(AllRects()), Show({{1, 0, 4, 1}}));
}

// Rasterises the union of every rectangle handed on into a width x height mask.
std::vector<bool> Covered(int32_t width, int32_t height) {
    std::vector<bool> mask(static_cast<size_t>(width) * static_cast<size_t>(height), false);
    for (const Rect& r : AllRects()) {
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            for (int32_t x = r.Left; x < r.Right; ++x) {
                EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height);
                mask[static_cast<size_t>(y * width + x)] = true;
            }
        }
    }
    return mask;
}

// Runs a picture of width 2 whose rows are "Ak" (one run each), runs rows tall.
struct RunsCase {
    int32_t Runs;
    std::vector<uint32_t> BatchCounts;
};

TEST_F(WindowShape, LargeShapesArriveInBatchesOfAtMost2000AndKeepEveryPixel) {
    const RunsCase cases[] = {
        {1999, {1999}},
        {2000, {2000, 0}}, // the final hand-over comes even when the batch is empty
        {2001, {2000, 1}},
        {4001, {2000, 2000, 1}},
    };
    for (const RunsCase& c : cases) {
        ResetFake();
        TestImage image(2, c.Runs, Key);
        for (int32_t y = 0; y < c.Runs; ++y) {
            image.Pixel(0, y) = 0x00AA00;
        }
        ScanWhole(image);
        ASSERT_NE(Region, nullptr);
        std::vector<uint32_t> counts;
        for (const RecordedBatch& batch : Fake.Batches) {
            counts.push_back(batch.Count);
        }
        EXPECT_EQ(counts, c.BatchCounts) << c.Runs << " runs";
        ExpectBoundsMatch();
        if (c.BatchCounts.back() == 0) {
            EXPECT_EQ(Fake.Batches.back().Bound, EmptyBatchBound);
        }
        // The union of the batches is exactly the non-key pixels, the same as one batch.
        std::vector<bool> mask = Covered(2, c.Runs);
        for (int32_t y = 0; y < c.Runs; ++y) {
            ASSERT_TRUE(mask[static_cast<size_t>(2 * y)]) << "row " << y;
            ASSERT_FALSE(mask[static_cast<size_t>(2 * y + 1)]) << "row " << y;
        }
        FreeFakeRegions();
        Region = nullptr;
    }
}

TEST_F(WindowShape, RunsSpreadOverRowsAndColumnsMakeTheSamePixelSet) {
    // A checker-like picture with runs of varying length, more than one batch's worth.
    const int32_t width = 97, height = 83;
    TestImage image(width, height, Key);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if ((x * 7 + y * 3) % 5 < 2 || (x + y) % 11 == 0) {
                image.Pixel(x, y) = 0x010101u * static_cast<uint32_t>(x % 3);
            }
        }
    }
    ScanWhole(image);
    ASSERT_NE(Region, nullptr);
    ASSERT_GT(Fake.Batches.size(), 1u);
    ExpectBoundsMatch();
    std::vector<bool> mask = Covered(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            ASSERT_EQ(mask[static_cast<size_t>(y * width + x)], image.Pixel(x, y) != Key)
                << x << "," << y;
        }
    }
    // No two rectangles overlap or touch within a row: each run is maximal.
    std::vector<Rect> rects = AllRects();
    for (size_t i = 1; i < rects.size(); ++i) {
        if (rects[i].Top == rects[i - 1].Top) {
            EXPECT_LT(rects[i - 1].Right, rects[i].Left);
        } else {
            EXPECT_GT(rects[i].Top, rects[i - 1].Top);
        }
    }
}

TEST_F(WindowShape, MissingPictureGivesNull) {
    CoreImage empty{10, 10, nullptr};
    Scan(nullptr, Rect{0, 0, 10, 10});
    EXPECT_EQ(Region, nullptr);
    Scan(&empty, Rect{0, 0, 10, 10});
    EXPECT_EQ(Region, nullptr);
    EXPECT_TRUE(Fake.Batches.empty());
}

TEST_F(WindowShape, NonsenseSizesScanNothing) {
    uint32_t pixel = 0x123456;
    const CoreImage images[] = {{0, 0, &pixel}, {-3, 1, &pixel}, {1, -3, &pixel}};
    for (const CoreImage& image : images) {
        ResetFake();
        Scan(&image, Rect{0, 0, 100, 100});
        ASSERT_NE(Region, nullptr);
        ASSERT_EQ(Fake.Batches.size(), 1u);
        EXPECT_EQ(Fake.Batches[0].Count, 0u);
        FreeFakeRegions();
        Region = nullptr;
    }
}

// How far the scan gets when only so many allocations succeed: the first block holds
// 100 rectangles and every growth adds 100, so the shape stops at a whole step.
struct AllocationCase {
    int64_t Allowed;
    size_t Rects; // rectangles handed on in all
    bool Null;
};

TEST_F(WindowShape, BlockThatCannotBeHadOrGrownEndsTheScanWithTheShapeSoFar) {
    const AllocationCase cases[] = {
        {0, 0, true},      // no block at all: no region
        {1, 100, false},   // the first growth is refused
        {2, 200, false},   // the second growth is refused
        {19, 1900, false}, // one growth short of the full block
        {20, 2500, false}, // the block reached 2000 and never needs to grow again
        {-1, 2500, false}, // unlimited
    };
    const int32_t runs = 2500;
    TestImage image(3, runs, Key);
    for (int32_t y = 0; y < runs; ++y) {
        image.Pixel(1, y) = 0x00AA00;
    }
    for (const AllocationCase& c : cases) {
        Fake.Batches.clear();
        Fake.AllocationsLeft = c.Allowed;
        Scan(&image.Image, Rect{0, 0, 3, runs});
        EXPECT_EQ(Region == nullptr, c.Null) << c.Allowed;
        std::vector<Rect> rects = AllRects();
        EXPECT_EQ(rects.size(), c.Rects) << c.Allowed;
        // What was handed on is the top of the shape, in order.
        for (size_t i = 0; i < rects.size(); ++i) {
            int32_t y = static_cast<int32_t>(i);
            ASSERT_EQ(rects[i], (Rect{1, y, 2, y + 1})) << c.Allowed;
        }
        ExpectBoundsMatch();
        FreeFakeRegions();
        Region = nullptr;
    }
}

TEST_F(WindowShape, RefusedRegionsLeaveNoResult) {
    TestImage image(5, 5, 0x000001);
    Fake.RegionFails = true;
    ScanWhole(image);
    EXPECT_EQ(Region, nullptr);
}

} // namespace

namespace {

// A batch block as a layer gets it: the header, then count rectangles, in size bytes.
std::vector<unsigned char> BatchBlock(uint32_t dwSize, uint32_t iType, uint32_t count,
                                      const std::vector<Rect>& rects, size_t size) {
    std::vector<unsigned char> block(size);
    RectBatch header{dwSize, iType, count, 0, EmptyBatchBound};
    std::memcpy(block.data(), &header, std::min(size, sizeof header));
    for (size_t i = 0; i < rects.size() && sizeof header + (i + 1) * sizeof(Rect) <= size; ++i) {
        std::memcpy(block.data() + sizeof header + i * sizeof(Rect), &rects[i], sizeof(Rect));
    }
    return block;
}

TEST(ReadRectBatch, GivesTheRectanglesThatCoverSomethingOfAWellFormedBlockOnly) {
    const std::vector<Rect> rects = {{0, 0, 5, 1}, {3, 2, 3, 3}, {1, 4, 2, 9}, {7, 7, 6, 8}};
    struct Case {
        const char* Name;
        std::vector<unsigned char> Block;
        bool Read;
        std::vector<Rect> Rects;
    };
    const Case cases[] = {
        {"well formed; empty and inside-out ones left out",
         BatchBlock(32, 1, 4, rects, 96),
         true,
         {{0, 0, 5, 1}, {1, 4, 2, 9}}},
        {"no rectangles", BatchBlock(32, 1, 0, {}, 32), true, {}},
        {"a count the block has no room for", BatchBlock(32, 1, 4, rects, 95), false, {}},
        {"a count far past the block", BatchBlock(32, 1, 0xFFFFFFFF, rects, 96), false, {}},
        {"another header size", BatchBlock(40, 1, 1, rects, 96), false, {}},
        {"another type", BatchBlock(32, 2, 1, rects, 96), false, {}},
        {"shorter than a header", BatchBlock(32, 1, 0, {}, 31), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Rect> read = {{9, 9, 10, 10}}; // what the layer had: kept
        EXPECT_EQ(ReadRectBatch(c.Block.data(), c.Block.size(), &read), c.Read);
        std::vector<Rect> expected = {{9, 9, 10, 10}};
        expected.insert(expected.end(), c.Rects.begin(), c.Rects.end());
        EXPECT_EQ(read, expected);
    }
    std::vector<Rect> none;
    EXPECT_FALSE(ReadRectBatch(nullptr, 96, &none));
    EXPECT_TRUE(none.empty());
}

} // namespace
