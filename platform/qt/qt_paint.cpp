// Painting on Qt: presenting the back buffer, drawing text in a box, the raised edge.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QWidget>

#include "platform/platform.h"
#include "platform/posix/windows_1252.h"
#include "platform/qt/qt_layer.h"
#include "skin/layout.h"

namespace {

QColor ToQColor(uint32_t rgb) {
    return QColor::fromRgb(rgb & 0xFFFFFFu);
}

// Qt's alignment and line flags for the text flags of the core.
int QtTextFlags(uint32_t flags) {
    int qt = Qt::AlignTop | ((flags & TextRight) ? Qt::AlignRight : Qt::AlignLeft);
    // Vertical centring applies to a single line only.
    if ((flags & TextVCenter) && (flags & TextSingleLine)) {
        qt = (qt & ~Qt::AlignTop) | Qt::AlignVCenter;
    }
    if (flags & TextSingleLine) {
        qt |= Qt::TextSingleLine;
    }
    // No Qt::TextShowMnemonic: texts are drawn literally, so an "&" in a player's name is
    // a character and never a mnemonic, whatever TextNoPrefix says.
    return qt;
}

// The part of the device this paint reaches, in the painter's coordinates and within
// whole: the paint event's region for a widget, all of whole for any other device.
QRegion PaintedArea(QPainter* painter, const QRect& whole) {
    QRegion reached = painter->paintEngine()->systemClip();
    if (reached.isEmpty()) {
        return QRegion(whole);
    }
    // The system clip is in device pixels, which HiDPI scaling makes larger.
    return painter->deviceTransform().inverted().map(reached) & whole;
}

// The pixels of area as a picture in the form of the window's surface, so that drawing it is
// a plain copy. The core's pixels leave bits 24..31 undefined, so every pixel is made opaque;
// with keyed, the key colour is made transparent instead. Every pixel is wholly opaque or
// wholly transparent and black, so the keyed picture is premultiplied already (an alpha
// surface's form), and the other one an opaque surface's RGB32 as it is.
QImage PresentableImage(const CoreImage& image, const QRect& area, bool keyed) {
    QImage shown(area.size(), keyed ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const uint32_t* from = image.Pixels + static_cast<size_t>(area.top() + y) * image.Width +
                               static_cast<size_t>(area.left());
        auto* to = reinterpret_cast<uint32_t*>(shown.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const uint32_t colour = from[x] & 0xFFFFFFu;
            to[x] = keyed && colour == KeyColour ? 0u : colour | 0xFF000000u;
        }
    }
    return shown;
}

} // namespace

QString LayerText(const char* text) {
    if (text == nullptr) {
        return QString();
    }
    return QString::fromStdString(Windows1252ToUtf8(text));
}

void PresentImage(PaintSurface* surface, const CoreImage& image) {
    if (surface == nullptr || surface->Painter == nullptr || image.Pixels == nullptr ||
        image.Width <= 0 || image.Height <= 0) {
        return;
    }
    QPainter* painter = surface->Painter;
    // A translucent window (the main window) shows the desktop where the key colour is.
    auto* widget = dynamic_cast<QWidget*>(painter->device());
    const bool keyed = widget != nullptr && widget->testAttribute(Qt::WA_TranslucentBackground);
    const QRect whole(0, 0, image.Width, image.Height);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& area : PaintedArea(painter, whole)) {
        painter->drawImage(area.topLeft(), PresentableImage(image, area, keyed));
    }
    painter->restore();
}

void DrawTextIn(PaintSurface* surface, const Rect& box, const char* text, const TextStyle& style) {
    if (surface == nullptr || surface->Painter == nullptr || text == nullptr) {
        return;
    }
    QRect area = ToQRect(box);
    if (!surface->Exposed.isEmpty() && !surface->Exposed.intersects(area)) {
        return; // clipped away whole: the paint is of other parts of the window
    }
    QPainter* painter = surface->Painter;
    painter->save();
    painter->setFont(LayerFont(style.Font));
    if (!style.DefaultColours) {
        painter->setPen(ToQColor(style.TextColour));
    }
    // Opaque text fills the area behind each line's characters, as a DC's opaque mode does.
    painter->setBackgroundMode(style.Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter->setBackground(ToQColor(style.BackColour));
    QString shown = LayerText(text);
    if (style.Flags & TextEndEllipsis) {
        shown = QFontMetrics(painter->font()).elidedText(shown, Qt::ElideRight, area.width());
    }
    painter->drawText(area, QtTextFlags(style.Flags), shown);
    painter->restore();
}

void DrawRaisedInnerEdge(PaintSurface* surface, const Rect& box) {
    if (surface == nullptr || surface->Painter == nullptr || box.Right <= box.Left ||
        box.Bottom <= box.Top) {
        return;
    }
    QPainter* painter = surface->Painter;
    QPalette palette = QApplication::palette();
    QRect r = ToQRect(box);
    // Light on the top and left, shadow on the bottom and right, one pixel each; the
    // shadow is drawn last and so owns the two corners it shares with the light.
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), palette.color(QPalette::Light));
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), palette.color(QPalette::Light));
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), palette.color(QPalette::Dark));
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), palette.color(QPalette::Dark));
}
