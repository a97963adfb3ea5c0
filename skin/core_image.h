// A 32-bit picture in memory, shared by the painter, the window shape and the platform.
#pragma once

#include <cstdint>

// Pixels are 0x00RRGGBB words (blue in bits 0..7, red in bits 16..23), rows top-down
// with no padding. Bits 24..31 carry no meaning. A null Pixels means "no picture".
struct CoreImage {
    int32_t Width;
    int32_t Height;
    uint32_t* Pixels;
};

// Allocates a zero-filled Width x Height picture from the memory service; on failure the
// image stays empty (null Pixels, size 0) and false is returned.
bool CreateCoreImage(CoreImage* image, int32_t width, int32_t height);
// Frees the pixels and leaves the image empty; an empty image is left alone.
void FreeCoreImage(CoreImage* image);
