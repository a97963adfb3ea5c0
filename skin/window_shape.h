// The window's outline: the non-key pixels of a picture as one-pixel-high runs.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The runs a scan found, in a block from the memory service.
struct ShapeRuns {
    Rect* Rects; // Count runs, each one pixel high; owned
    int32_t Count;
    int32_t Capacity; // the rectangles the block has room for
};

// The maximal horizontal runs of the pixels of bitmap inside clip (cut to the picture) whose
// colour (bits 0..23) differs from key's, row by row from the top and left to right within a
// row; runs of neighbouring rows are never merged. False, with runs empty, for a missing
// picture or when no block could be had; true with no runs when every scanned pixel is the
// key. If the block cannot grow, the scan ends there and runs hold those found so far.
bool RegionFromColourKey(const CoreImage* bitmap, uint32_t key, Rect clip, ShapeRuns* runs);
// Gives the block back and leaves runs empty; empty runs are left alone.
void FreeShapeRuns(ShapeRuns* runs);
