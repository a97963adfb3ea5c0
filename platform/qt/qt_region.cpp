// The window's shape on Qt: batches of rectangles into a QRegion, given to the window as its mask.
#include <QRegion>
#include <QVector>
#include <QWidget>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "skin/window_shape.h"

struct PlatformRegion {
    QRegion Region;
};

namespace {

// The batch's rectangles that cover something, or false when the block is not a
// well-formed batch that fits in blockSize bytes.
bool ReadBatch(const void* block, size_t blockSize, QVector<QRect>* rects) {
    std::vector<Rect> read;
    if (!ReadRectBatch(block, blockSize, &read)) {
        return false;
    }
    rects->reserve(static_cast<qsizetype>(read.size()));
    for (const Rect& r : read) {
        rects->append(ToQRect(r));
    }
    return true;
}

// QRegion::setRects takes its list as it is, which is only right for rectangles already
// in y-x bands: sorted by top and then left, one height per band, bands not overlapping,
// and within a band neither overlapping nor touching.
bool IsBanded(const QVector<QRect>& rects) {
    for (qsizetype i = 1; i < rects.size(); ++i) {
        const QRect& a = rects[i - 1];
        const QRect& b = rects[i];
        bool sameBand = a.top() == b.top();
        if (sameBand ? (a.bottom() != b.bottom() || b.left() <= a.right() + 1)
                     : b.top() <= a.bottom()) {
            return false;
        }
    }
    return true;
}

QRegion RegionOf(const QVector<QRect>& rects) {
    QRegion region;
    if (IsBanded(rects)) {
        region.setRects(rects.constData(), static_cast<int>(rects.size()));
        return region;
    }
    for (const QRect& r : rects) {
        region += r;
    }
    return region;
}

// A window whose region is empty shows nothing and takes no pointer input. Qt reads an
// empty mask as no mask at all, which would show the whole rectangle; one pixel outside the
// window is a mask in force that covers none of it.
QRegion MaskOf(const QRegion& region) {
    return region.isEmpty() ? QRegion(-1, -1, 1, 1) : region;
}

} // namespace

PlatformRegion* OrBatchIntoRegion(PlatformRegion* result, const void* block, size_t blockSize) {
    QVector<QRect> rects;
    if (!ReadBatch(block, blockSize, &rects)) {
        return result;
    }
    QRegion region = RegionOf(rects);
    if (result == nullptr) {
        return new PlatformRegion{region};
    }
    result->Region |= region;
    return result;
}

void SetMainWindowShape(PlatformRegion* region) {
    QWidget* window = MainWindowWidget();
    if (window != nullptr) {
        if (region == nullptr) {
            window->clearMask();
        } else {
            window->setMask(MaskOf(region->Region));
        }
    }
    // The window keeps its own copy; the region is given up here, as the system owns it.
    delete region;
}
