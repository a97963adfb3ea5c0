// The window's shape on Qt: the rectangles made into a QRegion, given to the window as its mask.
#include <QRegion>
#include <QVector>
#include <QWidget>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

// The rectangles that cover something, as Qt's.
QVector<QRect> QRectsOf(const Rect* rects, int32_t count) {
    QVector<QRect> list;
    for (int32_t i = 0; i < count; ++i) {
        if (rects[i].Right > rects[i].Left && rects[i].Bottom > rects[i].Top) {
            list.append(ToQRect(rects[i]));
        }
    }
    return list;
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

void SetMainWindowShape(const Rect* rects, int32_t count) {
    QWidget* window = MainWindowWidget();
    if (window != nullptr) {
        window->setMask(MaskOf(RegionOf(QRectsOf(rects, count))));
    }
}
