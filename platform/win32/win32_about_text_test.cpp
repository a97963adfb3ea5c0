// Tests of the About text's rasteriser: lit pixels, the block's centring and its rows.
#include <vector>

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
