// Draws what the Top 10 dialog of an empty table must show, from the table's geometry and
// with the layer's own text and edge calls: the picture the end-to-end run holds the
// screen against. Usage: top10_reference FONT_FILE LEVEL OUT.png
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

constexpr uint32_t TableFlags = TextSingleLine | TextVCenter | TextEndEllipsis | TextNoPrefix;

void Text(PaintSurface* surface, Rect box, const std::string& text, uint32_t align) {
    DrawTextIn(surface, box, text.c_str(),
               TextStyle{GameFont, TableFlags | align, false, true, 0, 0});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: top10_reference FONT_FILE LEVEL OUT.png\n");
        return 2;
    }
    StartQtLayer();
    LoadFonts(argv[1]);
    QImage image(320, 290, QImage::Format_RGB32);
    image.fill(QApplication::palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        PaintSurface surface{&painter};
        for (int rank = 1; rank <= 10; ++rank) {
            int y = 10 + 23 * (rank - 1);
            // "10." is wider, so its name box is narrower.
            int nameLeft = rank == 10 ? 42 : 34;
            int nameRight = rank == 10 ? 208 : 216;
            Text(&surface, Rect{16, y + 2, 234, y + 22}, std::to_string(rank) + ".", TextLeft);
            Text(&surface, Rect{nameLeft, y + 2, nameRight, y + 22}, "NoName", TextLeft);
            Text(&surface, Rect{256, y, 294, y + 24}, "100", TextRight);
            DrawRaisedInnerEdge(&surface, Rect{10, y, 240, y + 20});
            DrawRaisedInnerEdge(&surface, Rect{250, y, 300, y + 20});
        }
        Text(&surface, Rect{10, 250, 50, 275}, "Fox:", TextLeft);
        Text(&surface, Rect{55, 250, 90, 275}, argv[2], TextLeft);
    }
    ReleaseFonts(argv[1]);
    return image.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
