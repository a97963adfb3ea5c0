// The window shape: rectangle batches made into regions, joined, and given to the window.
#include <cstring>

#include "platform/win32/win32_layer.h"

namespace {

HRGN NativeRegion(PlatformRegion* region) {
    return reinterpret_cast<HRGN>(region);
}
PlatformRegion* CoreRegion(HRGN region) {
    return reinterpret_cast<PlatformRegion*>(region);
}

// The block is handed to ExtCreateRegion as it stands, so its header must describe no more
// rectangles than the block holds.
bool BatchFits(const void* block, size_t blockSize) {
    if (block == nullptr || blockSize < sizeof(RGNDATAHEADER) || blockSize > MAXDWORD) {
        return false;
    }
    RGNDATAHEADER header;
    std::memcpy(&header, block, sizeof header);
    return header.dwSize == sizeof(RGNDATAHEADER) && header.iType == RDH_RECTANGLES &&
           header.nCount <= (blockSize - sizeof(RGNDATAHEADER)) / sizeof(RECT);
}

} // namespace

PlatformRegion* OrBatchIntoRegion(PlatformRegion* result, const void* block, size_t blockSize) {
    if (!BatchFits(block, blockSize)) {
        return result;
    }
    HRGN made =
        ExtCreateRegion(nullptr, static_cast<DWORD>(blockSize), static_cast<const RGNDATA*>(block));
    if (made == nullptr) {
        return result;
    }
    if (result == nullptr) {
        return CoreRegion(made);
    }
    CombineRgn(NativeRegion(result), NativeRegion(result), made, RGN_OR);
    DeleteObject(made);
    return result;
}

// The window owns the region once SetWindowRgn has taken it; a refused one is still ours.
void SetMainWindowShape(PlatformRegion* region) {
    if (region == nullptr) {
        return;
    }
    if (SetWindowRgn(MainWindow, NativeRegion(region), TRUE) == 0) {
        DeleteObject(NativeRegion(region));
    }
}
