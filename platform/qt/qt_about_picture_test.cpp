// Tests of the About box's two pictures on the real Qt layer: the credits text mask and
// the 8-bit picture presented through its palette.
#include <QImage>
#include <QPainter>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "about/about_text_test_support.h"
#include "build_settings.h"
#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

struct Mask {
    int32_t Width;
    int32_t Height;
    std::vector<uint8_t> Pixels; // row 0 at the top
};

Mask Rasterise(const char* text, int32_t width, int32_t height) {
    Mask mask{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height), 0)};
    RasteriseAboutText(mask.Pixels.data(), width, height, text);
    return mask;
}

// The smallest rectangle around every lit pixel; empty when none is lit.
QRect InkBounds(const Mask& mask) {
    QRect bounds;
    for (int32_t y = 0; y < mask.Height; ++y) {
        for (int32_t x = 0; x < mask.Width; ++x) {
            if (mask.Pixels[static_cast<size_t>(y * mask.Width + x)] != 0) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The rows with at least one lit pixel, as runs of consecutive rows.
int InkRowRuns(const Mask& mask) {
    int runs = 0;
    bool previous = false;
    for (int32_t y = 0; y < mask.Height; ++y) {
        bool lit = false;
        for (int32_t x = 0; x < mask.Width && !lit; ++x) {
            lit = mask.Pixels[static_cast<size_t>(y * mask.Width + x)] != 0;
        }
        runs += lit && !previous ? 1 : 0;
        previous = lit;
    }
    return runs;
}

TEST(AboutTextMask, IsDrawnWithoutSmoothing) {
    Mask mask = Rasterise("Quenmire 0.5 Beta\r\nGraphics:", 296, 306);
    ASSERT_FALSE(InkBounds(mask).isEmpty());
    for (uint8_t pixel : mask.Pixels) {
        ASSERT_TRUE(pixel == 0 || pixel == 1) << int(pixel);
    }
    // Without smoothing every lit pixel is fully lit: drawn again, the same pixels light up.
    EXPECT_EQ(Rasterise("Quenmire 0.5 Beta\r\nGraphics:", 296, 306).Pixels, mask.Pixels);
}

TEST(AboutTextMask, BlockIsCentredOnTheBuffer) {
    struct Case {
        const char* Text;
        int32_t Width;
        int32_t Height;
    };
    const Case cases[] = {{"Quenmire", 296, 306},
                          {"Quenmire 0.5 Beta\r\n\r\nProgramming:\r\nA. Person", 304, 200},
                          {"x", 8, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        QRect ink = InkBounds(Rasterise(c.Text, c.Width, c.Height));
        ASSERT_FALSE(ink.isEmpty());
        // The glyphs' own side bearings and the line's ascent and descent leave a few
        // pixels of play around the ink; the block itself is centred.
        int left = ink.left();
        int right = c.Width - 1 - ink.right();
        int top = ink.top();
        int bottom = c.Height - 1 - ink.bottom();
        EXPECT_LE(std::abs(left - right), 4);
        EXPECT_LE(std::abs(top - bottom), 8);
    }
}

TEST(AboutTextMask, LinesBreakAtLineEndsAndWordsAtTheWidth) {
    EXPECT_EQ(InkRowRuns(Rasterise("HEN", 296, 120)), 1);
    EXPECT_EQ(InkRowRuns(Rasterise("HEN\r\nMEN", 296, 120)), 2);
    EXPECT_EQ(InkRowRuns(Rasterise("HEN\r\n\r\nMEN", 296, 120)), 2);
    // An empty line keeps its height.
    EXPECT_GT(InkBounds(Rasterise("HEN\r\n\r\nMEN", 296, 120)).height(),
              InkBounds(Rasterise("HEN\r\nMEN", 296, 120)).height());
    // Too wide for 64 pixels: broken between the words, every line centred.
    EXPECT_EQ(InkRowRuns(Rasterise("HEN MEN HEN", 296, 120)), 1);
    EXPECT_EQ(InkRowRuns(Rasterise("HEN MEN HEN", 48, 120)), 3);
}

TEST(AboutTextMask, AWebAddressIsNeverBrokenInside) {
    // Wide enough for the address alone, not for the line: broken at the space only.
    QFont font = LayerFont(AboutFont);
    font.setStyleStrategy(QFont::NoAntialias);
    QImage probe(8, 8, QImage::Format_Grayscale8);
    QPainter painter(&probe);
    painter.setFont(font);
    const int width = painter.fontMetrics().horizontalAdvance("https://quenmire.example.org/") + 8;
    painter.end();
    EXPECT_EQ(Rasterise("Home Page: https://quenmire.example.org/", width, 120).Pixels,
              Rasterise("Home Page:\r\nhttps://quenmire.example.org/", width, 120).Pixels);
    // A word wider than the buffer stays whole on its own line.
    EXPECT_EQ(Rasterise("Web: https://quenmire.example.org/", 40, 120).Pixels,
              Rasterise("Web:\r\nhttps://quenmire.example.org/", 40, 120).Pixels);
}

// The credits as the About box shows them: every line on one line of its own, and clear of
// the control's edges by a margin, so that nothing looks cut.
TEST(AboutTextMask, EveryLineOfTheCreditsFitsTheControlWithAMargin) {
    const int32_t control = DialogUnitsToPixelsX(196); // the control's width in the template
    const int32_t width = 8 * (control / 8 + 1);       // the canvas, as the fireworks make it
    const int32_t height = DialogUnitsToPixelsY(188);
    const int32_t margin = 12;
    LoadFonts("");
    // Eleven lines and no more: a line broken at a word would add one.
    QRect block = InkBounds(Rasterise(AboutTextSetting, width, height));
    ASSERT_FALSE(block.isEmpty());
    EXPECT_LE(block.height(), 11 * 18);
    for (const std::string& line : AboutLines()) {
        if (line.empty()) {
            continue;
        }
        SCOPED_TRACE(line);
        // Alone, a line is centred on the canvas as it is within the block.
        QRect ink = InkBounds(Rasterise(line.c_str(), width, 3 * 18));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LE(ink.height(), 18) << "broken in two";
        EXPECT_GE(ink.left(), margin);
        EXPECT_LT(ink.right(), control - margin);
    }
    ReleaseFonts("");
}

TEST(AboutTextMask, AmpersandIsAnOrdinaryCharacter) {
    QRect plain = InkBounds(Rasterise("AB", 296, 60));
    QRect amp = InkBounds(Rasterise("A&B", 296, 60));
    QRect doubled = InkBounds(Rasterise("A&&B", 296, 60));
    EXPECT_GT(amp.width(), plain.width());
    EXPECT_GT(doubled.width(), amp.width());
}

TEST(AboutTextMask, NothingForAnEmptyOrImpossibleBuffer) {
    EXPECT_TRUE(InkBounds(Rasterise("", 64, 64)).isEmpty());
    RasteriseAboutText(nullptr, 64, 64, "x");
    uint8_t one = 0;
    RasteriseAboutText(&one, 0, 0, "x");
    RasteriseAboutText(&one, -5, 3, "x");
    EXPECT_EQ(one, 0);
}

// A palette in which every entry is told apart by its three parts.
std::vector<uint32_t> Palette() {
    std::vector<uint32_t> colours(256);
    for (uint32_t k = 0; k < 256; ++k) {
        colours[k] = (k / 2) << 16 | (255 - k) << 8 | k;
    }
    return colours;
}

QImage Present(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, QSize target) {
    QImage image(target, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QPainter painter(&image);
    PaintSurface surface{&painter};
    std::vector<uint32_t> palette = Palette();
    PresentIndexed8(&surface, width, height, palette.data(), pixels.data());
    painter.end();
    return image;
}

TEST(AboutPicture, RowZeroIsTheBottomAndEveryIndexGoesThroughThePalette) {
    const int32_t w = 16;
    const int32_t h = 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(y * 64 + x * 4 + 3);
        }
    }
    QImage shown = Present(w, h, pixels, QSize(w, h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int k = pixels[static_cast<size_t>((h - 1 - y) * w + x)];
            ASSERT_EQ(shown.pixel(x, y), qRgb(k / 2, 255 - k, k)) << x << "," << y;
        }
    }
}

TEST(AboutPicture, ColumnsBeyondTheControlAreCutOff) {
    const int32_t w = 16;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * 2), 7);
    QImage shown = Present(w, 2, pixels, QSize(13, 4));
    EXPECT_EQ(shown.pixel(12, 0), qRgb(3, 248, 7));
    EXPECT_EQ(shown.pixel(12, 2), qRgb(1, 2, 3)); // below the picture: untouched
}

TEST(AboutPicture, SizesItCannotShowDrawNothing) {
    struct Case {
        const char* What;
        int32_t Width;
        int32_t Height;
    };
    const Case cases[] = {{"no width", 0, 2},
                          {"no height", 8, 0},
                          {"a negative height", 8, -2},
                          {"rows not whole words", 6, 2},
                          {"too wide", 1 << 20, 1}};
    std::vector<uint8_t> pixels(16, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QImage shown = Present(c.Width, c.Height, pixels, QSize(8, 2));
        EXPECT_EQ(shown.pixel(0, 0), qRgb(1, 2, 3));
    }
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintSurface surface{&painter};
    std::vector<uint32_t> palette = Palette();
    PresentIndexed8(&surface, 8, 2, nullptr, pixels.data());
    PresentIndexed8(&surface, 8, 2, palette.data(), nullptr);
    PresentIndexed8(nullptr, 8, 2, palette.data(), pixels.data());
}

} // namespace
