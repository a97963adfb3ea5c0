// The window's outline: the non-key pixels of a picture as batches of one-pixel-high runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin/core_image.h"
#include "skin/layout.h"

struct PlatformRegion;

// The header of a batch of rectangles, laid out as the window system's RGNDATA so that a
// platform can hand the block on unchanged. The block is this header followed by room for
// a capacity of Rects (left, top, right, bottom; right and bottom exclusive).
struct RectBatch {
    uint32_t dwSize;   // 32, the header's size
    uint32_t iType;    // 1, RDH_RECTANGLES
    uint32_t nCount;   // rectangles held, 0..RectBatchLimit
    uint32_t nRgnSize; // 0
    Rect rcBound;      // bounding box of the held rectangles; EmptyBatchBound when none
};
static_assert(sizeof(Rect) == 16);
static_assert(sizeof(RectBatch) == 32);
static_assert(offsetof(RectBatch, dwSize) == 0);
static_assert(offsetof(RectBatch, iType) == 4);
static_assert(offsetof(RectBatch, nCount) == 8);
static_assert(offsetof(RectBatch, nRgnSize) == 12);
static_assert(offsetof(RectBatch, rcBound) == 16);

constexpr uint32_t RectBatchHeaderSize = 32;
constexpr uint32_t RectBatchTypeRectangles = 1;
// The block starts with room for this many rectangles and grows by as many at a time.
constexpr uint32_t RectBatchStep = 100;
// A batch is handed to the platform as soon as it holds this many rectangles, which also
// bounds the block at RectBatchHeaderSize + 16 * RectBatchLimit bytes.
constexpr uint32_t RectBatchLimit = 2000;
// The bound of a batch that holds nothing: any rectangle's corners replace it.
constexpr Rect EmptyBatchBound{0x7FFFFFFF, 0x7FFFFFFF, 0, 0};

// The bytes of a block with room for capacity rectangles.
constexpr size_t RectBatchBytes(uint32_t capacity) {
    return RectBatchHeaderSize + sizeof(Rect) * static_cast<size_t>(capacity);
}

// For a layer that makes its region from a batch: appends the batch's rectangles that
// cover something to rects, in order. False, with nothing appended, when block is not a
// well-formed batch whose rectangles fit in blockSize bytes.
bool ReadRectBatch(const void* block, size_t blockSize, std::vector<Rect>* rects);

// The region of the pixels of bitmap whose colour (bits 0..23) differs from key's, built
// from the maximal horizontal runs of such pixels, row by row from the top and left to
// right. The columns clip.Left..clip.Right and rows clip.Top..clip.Bottom (both ends
// inclusive, cut to the picture) are scanned. Null for a missing picture, when no
// rectangle block could be had or when the platform made no region of any batch; an empty
// region when every scanned pixel is the key. If the block cannot grow, the scan ends
// there and the region holds the rectangles found so far.
PlatformRegion* RegionFromColourKey(const CoreImage* bitmap, uint32_t key, Rect clip);
