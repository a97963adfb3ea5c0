// Tests of the colour-key scan: the runs found, their block, clipping, failures.
#include "skin/window_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "skin/core_image.h"
#include "skin/layout.h"
#include "skin/window_shape_internal.h"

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
        FreeShapeRuns(&Runs);
        // Every block the scan took has been given back.
        EXPECT_EQ(Fake.LiveBlocks, 0);
        ResetFake();
    }
    // Scans into Runs (freeing the last scan's first): true when runs were had.
    bool Scan(const CoreImage* image, Rect clip, uint32_t key = Key) {
        FreeShapeRuns(&Runs);
        int64_t before = Fake.LiveBlocks;
        bool found = RegionFromColourKey(image, key, clip, &Runs);
        // Runs are in their block, and the block is the only one the scan kept.
        EXPECT_EQ(Fake.LiveBlocks, before + (Runs.Rects != nullptr ? 1 : 0));
        EXPECT_GE(Runs.Capacity, Runs.Count);
        EXPECT_EQ(found, Runs.Rects != nullptr);
        return found;
    }
    bool ScanWhole(const TestImage& image, uint32_t key = Key) {
        return Scan(&image.Image, Rect{0, 0, image.Image.Width, image.Image.Height}, key);
    }
    std::vector<Rect> Found() const {
        return std::vector<Rect>(Runs.Rects, Runs.Rects + Runs.Count);
    }
    ShapeRuns Runs{nullptr, 0, 0};
};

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
        TestImage image({c.Row});
        ASSERT_TRUE(ScanWhole(image)) << c.Row;
        EXPECT_EQ(Show(Found()), Show(c.Runs)) << c.Row;
    }
}

TEST_F(WindowShape, RunsOfNeighbouringRowsAreNotMerged) {
    TestImage image({"kAAk", "kAAk", "AkkA"});
    ScanWhole(image);
    std::vector<Rect> expected{{1, 0, 3, 1}, {1, 1, 3, 2}, {0, 2, 1, 3}, {3, 2, 4, 3}};
    EXPECT_EQ(Show(Found()), Show(expected));
}

TEST_F(WindowShape, NoKeyPixelGivesOneFullWidthRectanglePerRow) {
    TestImage image(7, 4, 0x123456);
    ASSERT_TRUE(ScanWhole(image));
    std::vector<Rect> expected;
    for (int32_t y = 0; y < 4; ++y) {
        expected.push_back(Rect{0, y, 7, y + 1});
    }
    EXPECT_EQ(Show(Found()), Show(expected));
}

TEST_F(WindowShape, AllKeyGivesAnEmptyShapeRatherThanNone) {
    TestImage image(6, 3, Key);
    EXPECT_TRUE(ScanWhole(image));
    EXPECT_EQ(Runs.Count, 0);
}

TEST_F(WindowShape, BitsAboveTheColourNeverSaveAKeyPixel) {
    TestImage image(4, 1, Key);
    image.Pixel(0, 0) = 0xFF000000u | Key; // cut away
    image.Pixel(1, 0) = 0x01000000u | Key; // cut away
    image.Pixel(2, 0) = 0xFF123456u;       // kept, whatever its top bits
    image.Pixel(3, 0) = 0x00FF00FEu;       // one colour bit off the key: kept
    ScanWhole(image);
    EXPECT_EQ(Show(Found()), Show({{2, 0, 4, 1}}));
    // The key's own top bits are ignored the same way.
    ScanWhole(image, 0xAB000000u | Key);
    EXPECT_EQ(Show(Found()), Show({{2, 0, 4, 1}}));
}

// Which columns and rows a clip scans, on a 30 x 10 picture without key pixels.
struct ClipCase {
    Rect Clip;
    int32_t X0, XEnd, Y0, YEnd; // columns X0..XEnd-1 and rows Y0..YEnd-1 expected
};

TEST_F(WindowShape, ClipRightAndBottomAreExclusiveAndCutToThePicture) {
    const ClipCase cases[] = {
        {{10, 5, 20, 8}, 10, 20, 5, 8},
        {{0, 0, 30, 10}, 0, 30, 0, 10},
        {{0, 0, 29, 9}, 0, 29, 0, 9}, // the last column and row are left out
        {{-5, -8, 1000, 1000}, 0, 30, 0, 10},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0, 30, 0, 10},
        {{29, 9, 30, 10}, 29, 30, 9, 10},
        {{3, 2, 4, 3}, 3, 4, 2, 3},
        {{3, 2, 3, 2}, 0, 0, 0, 0},    // empty
        {{5, 0, 4, 10}, 0, 0, 0, 0},   // right before left: rows yield nothing
        {{0, 6, 30, 5}, 0, 0, 0, 0},   // bottom above top: no row
        {{30, 0, 40, 10}, 0, 0, 0, 0}, // right of the picture
        {{0, 10, 30, 20}, 0, 0, 0, 0}, // below it
        {{-10, -10, 0, 0}, 0, 0, 0, 0},
    };
    TestImage image(30, 10, 0x000001);
    for (const ClipCase& c : cases) {
        ASSERT_TRUE(Scan(&image.Image, c.Clip));
        std::vector<Rect> expected;
        for (int32_t y = c.Y0; y < c.YEnd && c.XEnd > c.X0; ++y) {
            expected.push_back(Rect{c.X0, y, c.XEnd, y + 1});
        }
        EXPECT_EQ(Show(Found()), Show(expected)) << "clip " << Show({c.Clip});
    }
}

TEST_F(WindowShape, KeyPixelsOutsideTheClipDoNotSplitARun) {
    TestImage image({"kAAAk", "kkkkk"});
    Scan(&image.Image, Rect{1, 0, 4, 1});
    EXPECT_EQ(Show(Found()), Show({{1, 0, 4, 1}}));
}

// Rasterises the union of the runs found into a width x height mask.
std::vector<bool> Covered(const std::vector<Rect>& rects, int32_t width, int32_t height) {
    std::vector<bool> mask(static_cast<size_t>(width) * static_cast<size_t>(height), false);
    for (const Rect& r : rects) {
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            for (int32_t x = r.Left; x < r.Right; ++x) {
                EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height);
                mask[static_cast<size_t>(y * width + x)] = true;
            }
        }
    }
    return mask;
}

TEST_F(WindowShape, TheBlockGrowsInStepsAndKeepsEveryRunInOrder) {
    // A picture of width 2 whose rows are "Ak": one run a row.
    const int32_t cases[] = {1, 99, 100, 101, 2000, 2001, 4001};
    for (int32_t count : cases) {
        TestImage image(2, count, Key);
        for (int32_t y = 0; y < count; ++y) {
            image.Pixel(0, y) = 0x00AA00;
        }
        ASSERT_TRUE(ScanWhole(image));
        EXPECT_EQ(Runs.Capacity, (count + ShapeRunsStep - 1) / ShapeRunsStep * ShapeRunsStep)
            << count << " runs";
        ASSERT_EQ(Runs.Count, count);
        for (int32_t y = 0; y < count; ++y) {
            ASSERT_EQ(Runs.Rects[y], (Rect{0, y, 1, y + 1})) << y;
        }
    }
}

TEST_F(WindowShape, RunsSpreadOverRowsAndColumnsMakeTheSamePixelSet) {
    // A checker-like picture with runs of varying length, many growths' worth.
    const int32_t width = 97, height = 83;
    TestImage image(width, height, Key);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if ((x * 7 + y * 3) % 5 < 2 || (x + y) % 11 == 0) {
                image.Pixel(x, y) = 0x010101u * static_cast<uint32_t>(x % 3);
            }
        }
    }
    ASSERT_TRUE(ScanWhole(image));
    std::vector<Rect> rects = Found();
    ASSERT_GT(rects.size(), 2000u);
    std::vector<bool> mask = Covered(rects, width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            ASSERT_EQ(mask[static_cast<size_t>(y * width + x)], image.Pixel(x, y) != Key)
                << x << "," << y;
        }
    }
    // No two rectangles overlap or touch within a row: each run is maximal.
    for (size_t i = 1; i < rects.size(); ++i) {
        if (rects[i].Top == rects[i - 1].Top) {
            EXPECT_LT(rects[i - 1].Right, rects[i].Left);
        } else {
            EXPECT_GT(rects[i].Top, rects[i - 1].Top);
        }
    }
}

TEST_F(WindowShape, MissingPictureGivesNoRuns) {
    CoreImage empty{10, 10, nullptr};
    EXPECT_FALSE(Scan(nullptr, Rect{0, 0, 10, 10}));
    EXPECT_FALSE(Scan(&empty, Rect{0, 0, 10, 10}));
    EXPECT_EQ(Runs.Count, 0);
    EXPECT_EQ(Fake.BlocksAsked, 0);
}

TEST_F(WindowShape, NonsenseSizesScanNothing) {
    uint32_t pixel = 0x123456;
    const CoreImage images[] = {{0, 0, &pixel}, {-3, 1, &pixel}, {1, -3, &pixel}};
    for (const CoreImage& image : images) {
        ASSERT_TRUE(Scan(&image, Rect{0, 0, 100, 100}));
        EXPECT_EQ(Runs.Count, 0);
    }
}

// How far the scan gets when only so many allocations succeed: the first block holds
// 100 rectangles and every growth adds 100, so the shape stops at a whole step.
struct AllocationCase {
    int64_t Allowed;
    int32_t Rects; // runs found in all
    bool Found;
};

TEST_F(WindowShape, BlockThatCannotBeHadOrGrownEndsTheScanWithTheShapeSoFar) {
    const AllocationCase cases[] = {
        {0, 0, false},    // no block at all: no shape
        {1, 100, true},   // the first growth is refused
        {2, 200, true},   // the second growth is refused
        {24, 2400, true}, // one growth short of the whole shape
        {25, 2500, true}, // just enough
        {-1, 2500, true}, // unlimited
    };
    const int32_t runs = 2500;
    TestImage image(3, runs, Key);
    for (int32_t y = 0; y < runs; ++y) {
        image.Pixel(1, y) = 0x00AA00;
    }
    for (const AllocationCase& c : cases) {
        Fake.AllocationsLeft = c.Allowed;
        EXPECT_EQ(Scan(&image.Image, Rect{0, 0, 3, runs}), c.Found) << c.Allowed;
        EXPECT_EQ(Runs.Count, c.Rects) << c.Allowed;
        // What was found is the top of the shape, in order.
        for (int32_t i = 0; i < Runs.Count; ++i) {
            ASSERT_EQ(Runs.Rects[i], (Rect{1, i, 2, i + 1})) << c.Allowed;
        }
    }
}

TEST_F(WindowShape, FreeingLeavesTheRunsEmptyAndMayComeTwice) {
    TestImage image(3, 3, 0x000001);
    const int64_t withoutRuns = Fake.LiveBlocks;
    ASSERT_TRUE(ScanWhole(image));
    FreeShapeRuns(&Runs);
    EXPECT_EQ(Runs.Rects, nullptr);
    EXPECT_EQ(Runs.Count, 0);
    EXPECT_EQ(Runs.Capacity, 0);
    EXPECT_EQ(Fake.LiveBlocks, withoutRuns);
    FreeShapeRuns(&Runs);
    EXPECT_EQ(Fake.LiveBlocks, withoutRuns);
}

} // namespace
