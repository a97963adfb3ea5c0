// Scans a picture for runs of non-key pixels and feeds them to the platform in batches.
#include "skin/window_shape.h"

#include <cstring>

#include "platform/platform.h"

namespace {

// Only the colour bits of a pixel word take part in the comparison.
constexpr uint32_t ColourBits = 0x00FFFFFF;

// The block being filled and the region made of the batches handed on so far.
struct BatchBuilder {
    RectBatch* Block;
    uint32_t Capacity;
    PlatformRegion* Result;
};

Rect* BatchRects(RectBatch* block) {
    return reinterpret_cast<Rect*>(block + 1);
}

void ResetBatch(RectBatch* block) {
    block->nCount = 0;
    block->rcBound = EmptyBatchBound;
}

bool StartBatch(BatchBuilder* builder) {
    auto* block = static_cast<RectBatch*>(MemAlloc(RectBatchBytes(RectBatchStep)));
    if (block == nullptr) {
        return false;
    }
    block->dwSize = RectBatchHeaderSize;
    block->iType = RectBatchTypeRectangles;
    block->nRgnSize = 0;
    ResetBatch(block);
    *builder = BatchBuilder{block, RectBatchStep, nullptr};
    return true;
}

// Hands the whole block to the platform, which ORs its rectangles into the result.
void FlushBatch(BatchBuilder* builder) {
    builder->Result =
        OrBatchIntoRegion(builder->Result, builder->Block, RectBatchBytes(builder->Capacity));
}

// Makes room for one more rectangle; false when the block cannot grow (it stays valid).
bool EnsureRoom(BatchBuilder* builder) {
    if (builder->Block->nCount < builder->Capacity) {
        return true;
    }
    uint32_t capacity = builder->Capacity + RectBatchStep;
    void* grown = MemRealloc(builder->Block, RectBatchBytes(capacity));
    if (grown == nullptr) {
        return false;
    }
    builder->Block = static_cast<RectBatch*>(grown);
    builder->Capacity = capacity;
    return true;
}

// Appends one rectangle; false when there was no room for it.
bool AppendRect(BatchBuilder* builder, Rect rect) {
    if (!EnsureRoom(builder)) {
        return false;
    }
    RectBatch* block = builder->Block;
    BatchRects(block)[block->nCount] = rect;
    Rect& bound = block->rcBound;
    bound.Left = rect.Left < bound.Left ? rect.Left : bound.Left;
    bound.Top = rect.Top < bound.Top ? rect.Top : bound.Top;
    bound.Right = rect.Right > bound.Right ? rect.Right : bound.Right;
    bound.Bottom = rect.Bottom > bound.Bottom ? rect.Bottom : bound.Bottom;
    ++block->nCount;
    if (block->nCount == RectBatchLimit) {
        FlushBatch(builder);
        ResetBatch(block);
    }
    return true;
}

// Appends the runs of one row's pixels [x0, xEnd); false when the block ran out of room.
bool ScanRow(BatchBuilder* builder, const uint32_t* row, int32_t y, int32_t x0, int32_t xEnd,
             uint32_t key) {
    int32_t x = x0;
    while (x < xEnd) {
        int32_t start = x;
        while (x < xEnd && (row[x] & ColourBits) != key) {
            ++x;
        }
        if (x > start && !AppendRect(builder, Rect{start, y, x, y + 1})) {
            return false;
        }
        ++x; // over the key pixel that ended the run
    }
    return true;
}

} // namespace

bool ReadRectBatch(const void* block, size_t blockSize, std::vector<Rect>* rects) {
    if (block == nullptr || blockSize < sizeof(RectBatch)) {
        return false;
    }
    RectBatch header;
    std::memcpy(&header, block, sizeof header);
    if (header.dwSize != RectBatchHeaderSize || header.iType != RectBatchTypeRectangles ||
        header.nCount > (blockSize - sizeof(RectBatch)) / sizeof(Rect)) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(block) + sizeof(RectBatch);
    for (uint32_t i = 0; i < header.nCount; ++i) {
        Rect r;
        std::memcpy(&r, bytes + i * sizeof(Rect), sizeof r);
        if (r.Right > r.Left && r.Bottom > r.Top) {
            rects->push_back(r);
        }
    }
    return true;
}

PlatformRegion* RegionFromColourKey(const CoreImage* bitmap, uint32_t key, Rect clip) {
    if (bitmap == nullptr || bitmap->Pixels == nullptr) {
        return nullptr;
    }
    // A CoreImage already holds one 32-bit word per pixel, top row first, so it serves
    // directly as the working copy that the scan reads.
    BatchBuilder builder;
    if (!StartBatch(&builder)) {
        return nullptr;
    }
    int32_t width = bitmap->Width > 0 ? bitmap->Width : 0;
    int32_t height = bitmap->Height > 0 ? bitmap->Height : 0;
    // The clip's right and bottom are inclusive; the comparisons come first so that a clip
    // reaching INT32_MAX cannot overflow.
    int32_t y0 = clip.Top > 0 ? clip.Top : 0;
    int32_t y1 = clip.Bottom < height ? clip.Bottom : height - 1;
    int32_t x0 = clip.Left > 0 ? clip.Left : 0;
    int32_t xEnd = clip.Right < width ? clip.Right + 1 : width;
    key &= ColourBits;
    for (int32_t y = y0; y <= y1; ++y) {
        const uint32_t* row = bitmap->Pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (!ScanRow(&builder, row, y, x0, xEnd, key)) {
            break; // no room to grow: keep the shape found so far
        }
    }
    FlushBatch(&builder);
    MemFree(builder.Block);
    return builder.Result;
}
