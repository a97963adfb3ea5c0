// Allocation of core pictures from the memory service.
#include "skin/core_image.h"

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace {

// A side longer than this is no picture of this game; it also keeps every pixel index
// (at most 2^30 - 1) within a 32-bit number.
constexpr int32_t LongestSide = 32768;

// The picture's size in bytes, or 0 when it cannot be one block: worked out in 64 bits, as
// 32768 x 32768 x 4 is 2^32, which a 32-bit size_t would wrap to 0. A block must also stay
// within PTRDIFF_MAX, the most that pointer arithmetic over one object may span.
size_t PictureBytes(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > LongestSide || height > LongestSide) {
        return 0;
    }
    uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                     static_cast<uint64_t>(sizeof(uint32_t));
    if (bytes > static_cast<uint64_t>(PTRDIFF_MAX)) {
        return 0;
    }
    return static_cast<size_t>(bytes);
}

} // namespace

bool CreateCoreImage(CoreImage* image, int32_t width, int32_t height) {
    *image = CoreImage{0, 0, nullptr};
    size_t bytes = PictureBytes(width, height);
    if (bytes == 0) {
        return false;
    }
    auto* pixels = static_cast<uint32_t*>(MemAlloc(bytes));
    if (pixels == nullptr) {
        return false;
    }
    *image = CoreImage{width, height, pixels};
    return true;
}

void FreeCoreImage(CoreImage* image) {
    MemFree(image->Pixels);
    *image = CoreImage{0, 0, nullptr};
}
