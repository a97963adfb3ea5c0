// Allocation of core pictures from the memory service.
#include "skin/core_image.h"

#include "platform/platform.h"

bool CreateCoreImage(CoreImage* image, int32_t width, int32_t height) {
    *image = CoreImage{0, 0, nullptr};
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) {
        return false;
    }
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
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
