// Scans a picture for runs of non-key pixels and collects them for the window's shape.
#include "skin/window_shape.h"

#include <cstddef>

#include "skin/window_shape_internal.h"

namespace {

// Only the colour bits of a pixel word take part in the comparison.
constexpr uint32_t ColourBits = 0x00FFFFFF;

size_t BlockBytes(int32_t capacity) {
    return sizeof(Rect) * static_cast<size_t>(capacity);
}

// Makes room for one more run; false when the block cannot grow (it stays valid).
bool EnsureRoom(ShapeRuns* runs) {
    if (runs->Count < runs->Capacity) {
        return true;
    }
    int32_t capacity = runs->Capacity + ShapeRunsStep;
    void* grown = MemRealloc(runs->Rects, BlockBytes(capacity));
    if (grown == nullptr) {
        return false;
    }
    runs->Rects = static_cast<Rect*>(grown);
    runs->Capacity = capacity;
    return true;
}

// Appends the runs of one row's pixels [x0, xEnd); false when the block ran out of room.
bool ScanRow(ShapeRuns* runs, const uint32_t* row, int32_t y, int32_t x0, int32_t xEnd,
             uint32_t key) {
    int32_t x = x0;
    while (x < xEnd) {
        int32_t start = x;
        while (x < xEnd && (row[x] & ColourBits) != key) {
            ++x;
        }
        if (x > start) {
            if (!EnsureRoom(runs)) {
                return false;
            }
            runs->Rects[runs->Count++] = Rect{start, y, x, y + 1};
        }
        ++x; // over the key pixel that ended the run
    }
    return true;
}

} // namespace

bool RegionFromColourKey(const CoreImage* bitmap, uint32_t key, Rect clip, ShapeRuns* runs) {
    *runs = ShapeRuns{nullptr, 0, 0};
    if (bitmap == nullptr || bitmap->Pixels == nullptr) {
        return false;
    }
    // A CoreImage already holds one 32-bit word per pixel, top row first, so it serves
    // directly as the working copy that the scan reads.
    auto* block = static_cast<Rect*>(MemAlloc(BlockBytes(ShapeRunsStep)));
    if (block == nullptr) {
        return false;
    }
    *runs = ShapeRuns{block, 0, ShapeRunsStep};
    int32_t width = bitmap->Width > 0 ? bitmap->Width : 0;
    int32_t height = bitmap->Height > 0 ? bitmap->Height : 0;
    int32_t y0 = clip.Top > 0 ? clip.Top : 0;
    int32_t yEnd = clip.Bottom < height ? clip.Bottom : height;
    int32_t x0 = clip.Left > 0 ? clip.Left : 0;
    int32_t xEnd = clip.Right < width ? clip.Right : width;
    key &= ColourBits;
    for (int32_t y = y0; y < yEnd; ++y) {
        const uint32_t* row = bitmap->Pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (!ScanRow(runs, row, y, x0, xEnd, key)) {
            break; // no room to grow: keep the shape found so far
        }
    }
    return true;
}

void FreeShapeRuns(ShapeRuns* runs) {
    if (runs->Rects != nullptr) {
        MemFree(runs->Rects);
    }
    *runs = ShapeRuns{nullptr, 0, 0};
}
