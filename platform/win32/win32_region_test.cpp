// Tests of the window shape on real regions: the core's batches made into one region.
#include <vector>

#include "platform/win32/win32_test_support.h"
#include "skin/window_shape.h"

namespace {

constexpr uint32_t Key = 0xFF00FF;

struct Picture {
    std::vector<uint32_t> Pixels;
    CoreImage Image;
    Picture(int32_t width, int32_t height, uint32_t (*colour)(int32_t x, int32_t y))
        : Pixels(static_cast<size_t>(width) * static_cast<size_t>(height)), Image{width, height,
                                                                                  Pixels.data()} {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                Pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = colour(x, y);
            }
        }
    }
};

// Every pixel is inside the region exactly when it is not of the key colour.
void ExpectRegionIsTheNonKeyPixels(const Picture& picture, PlatformRegion* region) {
    HRGN native = reinterpret_cast<HRGN>(region);
    for (int32_t y = 0; y < picture.Image.Height; ++y) {
        for (int32_t x = 0; x < picture.Image.Width; ++x) {
            bool opaque = (picture.Pixels[static_cast<size_t>(y) * picture.Image.Width + x] &
                           0xFFFFFF) != Key;
            ASSERT_EQ(PtInRegion(native, x, y) != 0, opaque) << x << ", " << y;
        }
    }
}

// The program gives its one region to the window; a test frees its own.
void FreeRegion(PlatformRegion* region) {
    DeleteObject(reinterpret_cast<HRGN>(region));
}

uint32_t Rings(int32_t x, int32_t y) {
    int32_t dx = x - 40, dy = y - 30;
    return ((dx * dx + dy * dy) / 64) % 2 == 0 ? 0x123456 : Key;
}

// Every other pixel keyed: 2 runs a row over 2100 rows gives several batches of 2000.
uint32_t Alternate(int32_t x, int32_t) {
    return x % 2 == 0 ? 0x00FF00 : Key;
}

} // namespace

TEST(Win32Region, TheShapeOfAPictureIsItsNonKeyPixels) {
    Picture picture(80, 60, Rings);
    PlatformRegion* region = RegionFromColourKey(&picture.Image, Key, Rect{0, 0, 80, 60});
    ASSERT_NE(region, nullptr);
    ExpectRegionIsTheNonKeyPixels(picture, region);
    FreeRegion(region);
}

TEST(Win32Region, BatchesJoinIntoTheSameRegionAsOne) {
    Picture picture(4, 2100, Alternate);
    PlatformRegion* region = RegionFromColourKey(&picture.Image, Key, Rect{0, 0, 4, 2100});
    ASSERT_NE(region, nullptr);
    ExpectRegionIsTheNonKeyPixels(picture, region);
    FreeRegion(region);
}

TEST(Win32Region, ABatchThatClaimsMoreThanItHoldsIsRefused) {
    struct Block {
        RectBatch Header;
        Rect Rects[1];
    } block{{32, 1, 1, 0, Rect{0, 0, 5, 1}}, {Rect{0, 0, 5, 1}}};
    PlatformRegion* region = OrBatchIntoRegion(nullptr, &block, sizeof block);
    ASSERT_NE(region, nullptr);
    block.Header.nCount = 2; // one more than the block has room for
    EXPECT_EQ(OrBatchIntoRegion(region, &block, sizeof block), region);
    EXPECT_EQ(OrBatchIntoRegion(nullptr, &block, sizeof block), nullptr);
    EXPECT_EQ(OrBatchIntoRegion(nullptr, &block, 16), nullptr);
    FreeRegion(region);
}

TEST(Win32Memory, BlocksAreZeroAndGrowthIsZeroFilled) {
    auto* block = static_cast<uint8_t*>(MemAlloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(block[i], 0);
        block[i] = 0xAB;
    }
    auto* grown = static_cast<uint8_t*>(MemRealloc(block, 4096));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(grown[i], i < 64 ? 0xAB : 0) << i;
    }
    MemFree(grown);
    void* fresh = MemRealloc(nullptr, 16);
    EXPECT_NE(fresh, nullptr);
    MemFree(fresh);
    MemFree(nullptr);
}
