// The About box's pictures on Qt: the credits text rasterised without smoothing, and the
// 8-bit fireworks picture presented through its palette.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <cstring>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

// Windows breaks a line at CR LF (and at a lone CR or LF); Qt breaks at LF only.
QString WithLineFeeds(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

// Centred lines; no mnemonic, so "&" is drawn as it stands. The lines are broken here
// beforehand, so Qt breaks only at the line feeds.
constexpr int TextBlockFlags = Qt::AlignHCenter | Qt::AlignTop;

// Breaks every line that is wider than width at its spaces, as Windows' word break does:
// Qt's own word wrap would also break after a "/" or a "-", splitting a web address. A word
// wider than width stays whole on a line of its own.
QString BrokenAtSpaces(const QString& lines, const QFontMetrics& metrics, int width) {
    QStringList broken;
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        QString current;
        bool started = false;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            QString longer = started ? current + QLatin1Char(' ') + word : word;
            if (started && !current.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                broken << current;
                current = word;
            } else {
                current = longer;
            }
            started = true;
        }
        broken << current;
    }
    return broken.join(QLatin1Char('\n'));
}

constexpr int32_t LargestSide = 32767;

} // namespace

void RasteriseAboutText(uint8_t* buffer, int32_t width, int32_t height, const char* text) {
    if (buffer == nullptr || text == nullptr || width <= 0 || height <= 0 || width > LargestSide ||
        height > LargestSide) {
        return;
    }
    QImage image(width, height, QImage::Format_Grayscale8);
    if (image.isNull()) {
        return;
    }
    image.fill(0);
    QFont font = LayerFont(AboutFont);
    // One bit per pixel in effect: every pixel is either fully lit or dark.
    font.setStyleStrategy(QFont::NoAntialias);
    QString lines = WithLineFeeds(LayerText(text));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // Measured once broken at the buffer's width; the block is then centred with
        // truncating halves and every line centred within the block.
        lines = BrokenAtSpaces(lines, painter.fontMetrics(), width);
        QRect block = painter.boundingRect(QRect(0, 0, width, 0), TextBlockFlags, lines);
        int blockWidth = block.width();
        int blockHeight = block.height();
        QRect place((width - blockWidth) / 2, (height - blockHeight) / 2, blockWidth, blockHeight);
        painter.drawText(place, TextBlockFlags | Qt::TextDontClip, lines);
    }
    for (int32_t y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        uint8_t* target = buffer + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            target[x] = row[x] >= 128 ? 1 : 0;
        }
    }
}

void PresentIndexed8(PaintSurface* surface, int32_t width, int32_t height, const uint32_t* palette,
                     const uint8_t* pixels) {
    if (surface == nullptr || surface->Painter == nullptr || palette == nullptr ||
        pixels == nullptr || width <= 0 || width % 4 != 0 || width > LargestSide || height <= 0 ||
        height > LargestSide) {
        return;
    }
    QRgb table[Indexed8PaletteSize];
    for (int i = 0; i < Indexed8PaletteSize; ++i) {
        table[i] = qRgb((palette[i] >> 16) & 0xFF, (palette[i] >> 8) & 0xFF, palette[i] & 0xFF);
    }
    // Looked up here rather than by an 8-bit QImage, so Qt has no conversion to make (and
    // farms none out to its worker threads); the rows are turned the right way up on the way,
    // since row 0 of the picture is its bottom row and Qt's is the top.
    QImage shown(width, height, QImage::Format_RGB32);
    if (shown.isNull()) {
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* source =
            pixels + static_cast<size_t>(width) * static_cast<size_t>(height - 1 - y);
        auto* target = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int32_t x = 0; x < width; ++x) {
            target[x] = table[source[x]];
        }
    }
    QPainter* painter = surface->Painter;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    // The columns beyond the control's width fall outside its paint area and are cut off.
    painter->drawImage(QPoint(0, 0), shown);
    painter->restore();
}
