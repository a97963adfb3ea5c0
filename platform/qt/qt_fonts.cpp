// The game's font file and the two fonts, GameFont and AboutFont, on Qt.
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

// Made by LoadFonts; plain default fonts until then. Kept on the heap for the whole run so
// that no font is destroyed after the application object at exit.
QFont* Fonts() {
    static QFont* fonts = new QFont[2];
    return fonts;
}
// The application font added from FontPath, -1 when none was added.
int AddedFont = -1;
// Set by LoadFonts: the About font is made when the About text first asks for it, since
// fitting it loads a face of its own that a game without the About box never needs.
bool AboutFontDue = false;

// Far beyond any font file of one decorative face; a bigger file is not the game's font,
// and reading it whole would only take memory.
constexpr qsizetype LargestFontFile = 32 << 20;

// The font file's bytes, read with the file calls the results file uses, so that the path
// goes to the kernel byte for byte: a folder whose name is not UTF-8 would be another name
// once made into a QString. Empty when the file is missing, not a regular file (a folder,
// a FIFO, a device), unreadable or too big.
QByteArray ReadFontFile(const std::string& path) {
    QByteArray bytes;
    FileHandle file = OpenFileForReading(path);
    if (file == NoFile) {
        return bytes;
    }
    constexpr int32_t Chunk = 1 << 16;
    for (;;) {
        qsizetype have = bytes.size();
        if (have > LargestFontFile) {
            bytes.clear();
            break;
        }
        bytes.resize(have + Chunk);
        int32_t got = ReadFileBytes(file, bytes.data() + have, Chunk);
        if (got < 0) {
            bytes.clear();
            break;
        }
        bytes.resize(have + got);
        if (got < Chunk) {
            break;
        }
    }
    CloseFile(file);
    return bytes;
}

constexpr int FontCellHeight = 18;
// The average character widths the fonts are asked for, as a Windows font request gives
// them: the face is condensed until its average width is no more than this.
constexpr int GameFontAverageWidth = 10;
constexpr int AboutFontAverageWidth = 7;

// A Windows font asked for a height of h has a cell, ascent plus descent, of h pixels. Qt's
// pixel size is the em, and most faces' cells are taller than their em: the size is taken
// down until the cell fits.
void FitCellHeight(QFont& font, int cellHeight) {
    font.setPixelSize(cellHeight);
    for (int size = cellHeight - 1; size > 0 && QFontMetrics(font).height() > cellHeight; --size) {
        font.setPixelSize(size);
    }
}

// Windows squeezes a face to the requested average width; Qt takes a stretch factor, so
// the face's own average width decides it. A face already narrow enough is left alone.
void NarrowToAverageWidth(QFont& font, int averageWidth) {
    int actual = QFontMetrics(font).averageCharWidth();
    if (actual > averageWidth) {
        font.setStretch(qMax(50, averageWidth * 100 / actual));
    }
}

// The Top 10 leaves "10." 26 pixels before its name's box; 2 of them stay clear.
constexpr int RankRoom = 24;

// WILLROGE's figures are drawn to leave that room; a face that stands in for it is narrowed
// until its "10." does too.
void NarrowToRankRoom(QFont& font) {
    int stretch = font.stretch() > 0 ? font.stretch() : 100;
    int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("10."));
    while (width > RankRoom && stretch > 50) {
        stretch = qMax(50, qMin(stretch - 1, stretch * RankRoom / width));
        font.setStretch(stretch);
        width = QFontMetrics(font).horizontalAdvance(QStringLiteral("10."));
    }
}

QFont MakeGameFont() {
    QFont font(QStringLiteral("WILLROGE"));
    font.setWeight(QFont::Normal);
    // Without the file, a decorative face is the closest the font matcher can offer.
    font.setStyleHint(QFont::Decorative);
    FitCellHeight(font, FontCellHeight);
    NarrowToAverageWidth(font, GameFontAverageWidth);
    if (QFontInfo(font).family() != QStringLiteral("WILLROGE")) {
        NarrowToRankRoom(font);
    }
    return font;
}

QFont MakeAboutFont() {
    QFont font;
    font.setBold(true);
    FitCellHeight(font, FontCellHeight);
    NarrowToAverageWidth(font, AboutFontAverageWidth);
    return font;
}

} // namespace

void LoadFonts(const std::string& fontPath) {
    if (AddedFont < 0 && !fontPath.empty()) {
        // A missing, unreadable or broken file gives -1; the fonts below then fall back
        // quietly.
        QByteArray bytes = ReadFontFile(fontPath);
        AddedFont = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
    }
    Fonts()[GameFont] = MakeGameFont();
    AboutFontDue = true;
}

void ReleaseFonts(const std::string&) {
    if (AddedFont >= 0) {
        QFontDatabase::removeApplicationFont(AddedFont);
        AddedFont = -1;
    }
    Fonts()[GameFont] = QFont();
    Fonts()[AboutFont] = QFont();
    AboutFontDue = false;
}

const QFont& LayerFont(FontId id) {
    if (id != AboutFont) {
        return Fonts()[GameFont];
    }
    if (AboutFontDue) {
        Fonts()[AboutFont] = MakeAboutFont();
        AboutFontDue = false;
    }
    return Fonts()[AboutFont];
}
