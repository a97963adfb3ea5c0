// Tests of the About text's rasteriser: lit pixels, the block's centring and its rows.
#include <string>
#include <vector>

#include "about/about_text_test_support.h"
#include "build_settings.h"
#include "platform/win32/win32_test_support.h"

namespace {

struct Lit {
    int32_t Count = 0;
    int32_t Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1; // inclusive bounds
};

Lit Rasterise(int32_t width, int32_t height, const char* text) {
    std::vector<uint8_t> buffer(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    RasteriseAboutText(buffer.data(), width, height, text);
    Lit lit;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (buffer[static_cast<size_t>(y) * width + x] != 0) {
                ++lit.Count;
                lit.Left = std::min(lit.Left, x);
                lit.Right = std::max(lit.Right, x);
                lit.Top = std::min(lit.Top, y);
                lit.Bottom = std::max(lit.Bottom, y);
            }
        }
    }
    return lit;
}

class AboutText : public ::testing::Test {
  protected:
    void SetUp() override { LoadFonts(""); }
    void TearDown() override { ReleaseFonts(""); }
};

} // namespace

TEST_F(AboutText, ABlockOfTextIsLitInTheMiddleOfTheBuffer) {
    Lit lit = Rasterise(200, 120, "Quenmire 0.5 Beta");
    ASSERT_GT(lit.Count, 0);
    int32_t leftGap = lit.Left, rightGap = 199 - lit.Right;
    int32_t topGap = lit.Top, bottomGap = 119 - lit.Bottom;
    EXPECT_LE(std::abs(leftGap - rightGap), 4);
    // The line's box includes the font's space above and below the ink.
    EXPECT_LE(std::abs(topGap - bottomGap), 10);
    EXPECT_GT(topGap, 40);
}

TEST_F(AboutText, RowZeroIsTheTopOfTheText) {
    // A wide first line and a small mark on the last one.
    Lit whole = Rasterise(200, 120, "WWWWWW\r\n\r\n\r\n.");
    Lit first = Rasterise(200, 120, "WWWWWW\r\n\r\n\r\n");
    ASSERT_GT(first.Count, 0);
    EXPECT_LT(first.Top, 60);
    EXPECT_LT(whole.Top, 60);
    EXPECT_GT(whole.Bottom, 60);
}

TEST_F(AboutText, AnAmpersandIsAnOrdinaryCharacter) {
    Lit one = Rasterise(200, 60, "&");
    Lit three = Rasterise(200, 60, "&&&");
    ASSERT_GT(one.Count, 0);
    EXPECT_GT(three.Count, 2 * one.Count);
}

TEST_F(AboutText, ALineWiderThanTheBufferBreaksAtWords) {
    Lit lit = Rasterise(80, 120, "Programming and Graphics");
    ASSERT_GT(lit.Count, 0);
    EXPECT_GT(lit.Bottom - lit.Top, 30); // more than one line
    EXPECT_LT(lit.Right, 80);
}

namespace {

// The width of the fireworks control in the About box: 196 dialog units of the template's
// font, 8-point "MS Sans Serif", turned into pixels by the rule the dialog manager follows
// (an average of the 52 letters' widths, rounded, is four horizontal units). The unit tests
// run without a display, where no dialog can be made to ask.
int32_t AboutControlWidth() {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                             FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    HGDIOBJ old = SelectObject(screen, font);
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32A(screen, letters, sizeof letters - 1, &size);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    int32_t unit = (size.cx / 26 + 1) / 2;
    return MulDiv(196, unit, 4);
}

} // namespace

// The credits as the About box shows them: every line on one line of its own, and clear of
// the control's edges by a margin, so that nothing looks cut.
TEST_F(AboutText, EveryLineOfTheCreditsFitsTheControlWithAMargin) {
    const int32_t control = AboutControlWidth();
    ASSERT_GT(control, 0);
    const int32_t width = 8 * (control / 8 + 1); // the canvas, as the fireworks make it
    const int32_t margin = 12;
    // Eleven lines and no more: a line broken at a word would add one.
    Lit block = Rasterise(width, 400, AboutTextSetting);
    ASSERT_GT(block.Count, 0);
    EXPECT_LE(block.Bottom - block.Top + 1, 11 * 18);
    for (const std::string& line : AboutLines()) {
        if (line.empty()) {
            continue;
        }
        SCOPED_TRACE(line);
        // Alone, a line is centred on the canvas as it is within the block.
        Lit ink = Rasterise(width, 3 * 18, line.c_str());
        ASSERT_GT(ink.Count, 0);
        EXPECT_LE(ink.Bottom - ink.Top + 1, 18) << "broken in two";
        EXPECT_GE(ink.Left, margin);
        EXPECT_LT(ink.Right, control - margin);
    }
}
