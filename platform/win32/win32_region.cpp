// The window shape: the rectangles made into regions in batches, joined, and given to the window.
#include <cstring>
#include <vector>

#include "platform/win32/win32_layer.h"

namespace {

// At most this many rectangles go to the window system in one region request; larger
// shapes are built from several such batches joined with OR.
constexpr int32_t RegionBatchLimit = 2000;

// A region of count rectangles (the RGNDATA block built here), or null when the window
// system makes none.
HRGN RegionOfBatch(const Rect* rects, int32_t count) {
    static_assert(sizeof(Rect) == sizeof(RECT));
    std::vector<unsigned char> block(sizeof(RGNDATAHEADER) +
                                     sizeof(RECT) * static_cast<size_t>(count));
    RGNDATAHEADER header{};
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(count);
    header.rcBound = RECT{0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
    for (int32_t i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        header.rcBound.left = r.Left < header.rcBound.left ? r.Left : header.rcBound.left;
        header.rcBound.top = r.Top < header.rcBound.top ? r.Top : header.rcBound.top;
        header.rcBound.right = r.Right > header.rcBound.right ? r.Right : header.rcBound.right;
        header.rcBound.bottom = r.Bottom > header.rcBound.bottom ? r.Bottom : header.rcBound.bottom;
    }
    std::memcpy(block.data(), &header, sizeof header);
    if (count > 0) {
        std::memcpy(block.data() + sizeof header, rects, sizeof(RECT) * static_cast<size_t>(count));
    }
    return ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()),
                           reinterpret_cast<const RGNDATA*>(block.data()));
}

} // namespace

HRGN RegionOfRects(const Rect* rects, int32_t count) {
    if (count < 0) {
        count = 0;
    }
    HRGN result = nullptr;
    int32_t done = 0;
    do { // an empty shape still makes its (empty) region
        int32_t batch = count - done < RegionBatchLimit ? count - done : RegionBatchLimit;
        HRGN made = RegionOfBatch(rects + done, batch);
        done += batch;
        if (made == nullptr) {
            continue; // a batch the system refuses adds nothing
        }
        if (result == nullptr) {
            result = made;
        } else {
            CombineRgn(result, result, made, RGN_OR);
            DeleteObject(made);
        }
    } while (done < count);
    return result;
}

// The window owns the region once SetWindowRgn has taken it; a refused one is still ours.
void SetMainWindowShape(const Rect* rects, int32_t count) {
    HRGN region = RegionOfRects(rects, count);
    if (region == nullptr) {
        return;
    }
    if (SetWindowRgn(MainWindow, region, TRUE) == 0) {
        DeleteObject(region);
    }
}
