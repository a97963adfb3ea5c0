// Measures RegionFromColourKey over the skin (the real one when present, else a stand-in).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "skin/core_image.h"
#include "skin/layout.h"
#include "skin/window_shape.h"

namespace {

// Puts the lowest byte first whatever the machine's own byte order: the bytes 6A 01 give 0x016A,
// which is 362. The caller must make sure that at + size lies within bytes.
uint32_t ReadLe(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

// Decodes an uncompressed 8-, 24- or 32-bit BMP into image; false for anything else.
bool ReadBmp(const char* path, CoreImage* image) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    // The two BMP headers take 54 bytes, so this test covers the fixed reads below. A file that
    // could not be opened gives no bytes and fails here too.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        return false;
    }
    uint32_t offset = ReadLe(bytes, 10, 4);
    uint32_t headerSize = ReadLe(bytes, 14, 4);
    auto width = static_cast<int32_t>(ReadLe(bytes, 18, 4));
    auto height = static_cast<int32_t>(ReadLe(bytes, 22, 4));
    uint32_t bits = ReadLe(bytes, 28, 2);
    uint32_t compression = ReadLe(bytes, 30, 4);
    uint32_t colours = ReadLe(bytes, 46, 4);
    // A negative height marks rows stored from the top down; otherwise the bottom row comes first
    // in the file.
    bool topDown = height < 0;
    height = topDown ? -height : height;
    if (compression != 0 || (bits != 8 && bits != 24 && bits != 32) || width <= 0 || width > 4096 ||
        height <= 0 || height > 4096) {
        return false;
    }
    // Rows are padded to a multiple of 4 bytes: 362 pixels at 24 bits take 1086 bytes, rounded up
    // to 1088.
    size_t stride = (static_cast<size_t>(width) * bits / 8 + 3) / 4 * 4;
    // The palette follows the 14-byte file header and the info header, whose size varies.
    size_t palette = 14 + static_cast<size_t>(headerSize);
    // A count of zero stands for the full 256 entries.
    colours = colours == 0 ? 256 : colours;
    // Checked before the image is created, so that the pixel loop can index bytes freely.
    if (offset + stride * static_cast<size_t>(height) > bytes.size() ||
        (bits == 8 && palette + 4 * static_cast<size_t>(colours) > bytes.size())) {
        return false;
    }
    if (!CreateCoreImage(image, width, height)) {
        return false;
    }
    for (int32_t y = 0; y < height; ++y) {
        size_t row = offset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            size_t at = row + static_cast<size_t>(x) * bits / 8;
            uint32_t pixel = 0;
            if (bits == 8) {
                // An index past the palette falls back to entry 0, which keeps the read inside the
                // range checked above.
                uint32_t index = bytes[at] < colours ? bytes[at] : 0;
                pixel = ReadLe(bytes, palette + 4 * index, 3);
            } else {
                // Three bytes in the order blue, green, red become 0xRRGGBB; the fourth byte of a
                // 32-bit pixel is left out.
                pixel = ReadLe(bytes, at, 3);
            }
            image->Pixels[y * width + x] = pixel;
        }
    }
    return true;
}

// A stand-in of the skin's size: magenta outside a rectangle with rounded corners.
void MakeStandInSkin(CoreImage* image) {
    const int32_t width = 362, height = 427, radius = 24;
    CreateCoreImage(image, width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // (cx, cy) is the nearest point of the rectangle inset by the radius, so only the
            // corners are rounded; elsewhere at least one distance is 0. At (7, 7) both distances
            // are 17, and 578 exceeds 576, so it is key colour; (8, 8) gives 512 and is inside.
            int32_t cx = x < radius ? radius : (x >= width - radius ? width - 1 - radius : x);
            int32_t cy = y < radius ? radius : (y >= height - radius ? height - 1 - radius : y);
            int32_t dx = x - cx, dy = y - cy;
            bool inside = dx * dx + dy * dy <= radius * radius;
            image->Pixels[y * width + x] =
                inside ? 0x404040u + static_cast<uint32_t>(x) : KeyColour;
        }
    }
}

CoreImage& Skin() {
    static CoreImage skin{0, 0, nullptr};
    static bool real = false;
    // Null pixels mean nothing is loaded yet. Later calls reuse the same picture, which keeps file
    // reading out of the timing and prints the report line once.
    if (skin.Pixels == nullptr) {
        real = ReadBmp(SKIN_BMP_PATH, &skin);
        if (!real) {
            MakeStandInSkin(&skin);
        }
        std::printf("window shape over %s (%d x %d)\n", real ? SKIN_BMP_PATH : "a stand-in skin",
                    skin.Width, skin.Height);
    }
    return skin;
}

void BM_RegionFromColourKey(benchmark::State& state) {
    CoreImage& skin = Skin();
    Rect clip{0, 0, skin.Width, skin.Height};
    ShapeRuns runs{nullptr, 0, 0};
    for (auto _ : state) {
        // Frees the previous round's runs, nothing in the first round. Freeing here and not after
        // the scan leaves the last result alive for the counter below, and the freeing counts in
        // the measured time.
        FreeShapeRuns(&runs);
        RegionFromColourKey(&skin, KeyColour, clip, &runs);
        benchmark::DoNotOptimize(runs.Rects);
    }
    // The runs of the last scan.
    state.counters["rectangles"] = static_cast<double>(runs.Count);
    FreeShapeRuns(&runs);
}
BENCHMARK(BM_RegionFromColourKey);

} // namespace

BENCHMARK_MAIN();
