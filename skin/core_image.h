// Making and freeing the 32-bit pictures (CoreImage) of the painter and the platform.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Allocates a zero-filled Width x Height picture from the memory service; on failure the
// image stays empty (null Pixels, size 0) and false is returned.
bool CreateCoreImage(CoreImage* image, int32_t width, int32_t height);
// Frees the pixels and leaves the image empty; an empty image is left alone.
void FreeCoreImage(CoreImage* image);
