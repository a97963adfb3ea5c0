// Tests of the window shape on real regions: the core's runs made into one region.
#include <vector>

#include "platform/win32/win32_test_support.h"
#include "skin/window_shape.h"

namespace {

// Checks regions by asking GDI about single pixels. A colour function paints a picture,
// RegionFromColourKey turns its non-key pixels into runs, RegionOfRects joins those into an HRGN,
// and PtInRegion is compared with the picture at each pixel. The last test is separate and covers
// the layer's memory calls.
constexpr uint32_t Key = 0xFF00FF;

// Image points into the Pixels buffer, so Pixels must be declared first and a copied Picture would
// still point at the original's pixels.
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
void ExpectRegionIsTheNonKeyPixels(const Picture& picture, HRGN region) {
    for (int32_t y = 0; y < picture.Image.Height; ++y) {
        for (int32_t x = 0; x < picture.Image.Width; ++x) {
            // The mask drops the top byte, so only the colour decides.
            bool opaque = (picture.Pixels[static_cast<size_t>(y) * picture.Image.Width + x] &
                           0xFFFFFF) != Key;
            // A failed ASSERT leaves only this helper, so the caller still deletes its region.
            ASSERT_EQ(PtInRegion(region, x, y) != 0, opaque) << x << ", " << y;
        }
    }
}

// The region the layer makes of the picture's runs.
HRGN RegionOfPicture(const Picture& picture) {
    ShapeRuns runs;
    EXPECT_TRUE(RegionFromColourKey(&picture.Image, Key,
                                    Rect{0, 0, picture.Image.Width, picture.Image.Height}, &runs));
    HRGN region = RegionOfRects(runs.Rects, runs.Count);
    // The region holds its own copy of the rectangles, so the runs can go first.
    FreeShapeRuns(&runs);
    return region;
}

uint32_t Rings(int32_t x, int32_t y) {
    int32_t dx = x - 40, dy = y - 30;
    // At the centre 0 / 64 is even, so opaque; 8 pixels to the right 64 / 64 is odd, so keyed.
    return ((dx * dx + dy * dy) / 64) % 2 == 0 ? 0x123456 : Key;
}

// Every other pixel keyed: 2 runs a row.
uint32_t Alternate(int32_t x, int32_t) {
    return x % 2 == 0 ? 0x00FF00 : Key;
}

} // namespace

TEST(Win32Region, TheShapeOfAPictureIsItsNonKeyPixels) {
    Picture picture(80, 60, Rings);
    HRGN region = RegionOfPicture(picture);
    ASSERT_NE(region, nullptr);
    ExpectRegionIsTheNonKeyPixels(picture, region);
    DeleteObject(region);
}

TEST(Win32Region, ShapesOfMoreThanOneRequestJoinIntoTheSameRegion) {
    // 2 runs a row: 999 rows fit one request, 1000 fill it, and the rest take several.
    for (int32_t rows : {999, 1000, 1001, 2100}) {
        SCOPED_TRACE(rows);
        // 1001 rows make 2002 rectangles, sent as 2000 and 2; 2100 rows make 4200, sent as 2000,
        // 2000 and 200.
        Picture picture(4, rows, Alternate);
        HRGN region = RegionOfPicture(picture);
        ASSERT_NE(region, nullptr);
        ExpectRegionIsTheNonKeyPixels(picture, region);
        DeleteObject(region);
    }
}

TEST(Win32Region, NoRectanglesGiveAnEmptyRegion) {
    // A null pointer is fine here because a batch of zero copies nothing.
    HRGN region = RegionOfRects(nullptr, 0);
    ASSERT_NE(region, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    DeleteObject(region);
}

TEST(Win32Memory, BlocksAreZeroAndGrowthIsZeroFilled) {
    auto* block = static_cast<uint8_t*>(MemAlloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(block[i], 0);
        // A non-zero mark tells kept bytes from newly zeroed ones after the growth.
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
