// Tests of presenting pictures, drawing text and edges on a real device context.
#include <cstring>

#include "platform/win32/win32_test_support.h"

namespace {

uint32_t Pattern(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 0x010203 + y * 0x100001);
}

bool AnyPixel(Surface& surface, Rect box, uint32_t rgb) {
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
        for (int32_t x = box.Left; x < box.Right; ++x) {
            if (surface.At(x, y) == rgb) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(Win32Paint, ACoreImageArrivesPixelForPixelTopRowFirst) {
    Surface surface(40, 30);
    ASSERT_TRUE(surface.Ready());
    std::vector<uint32_t> pixels(20 * 10);
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            pixels[y * 20 + x] = Pattern(x, y) & 0xFFFFFF;
        }
    }
    surface.Fill(0x777777);
    PresentImage(surface.Paint(), CoreImage{20, 10, pixels.data()});
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            ASSERT_EQ(surface.At(x, y), pixels[y * 20 + x]) << x << ", " << y;
        }
    }
    EXPECT_EQ(surface.At(20, 0), 0x777777u);
    EXPECT_EQ(surface.At(0, 10), 0x777777u);
}

TEST(Win32Paint, AnIndexedPictureIsShownThroughItsPaletteBottomRowFirst) {
    Surface surface(16, 4);
    ASSERT_TRUE(surface.Ready());
    uint32_t palette[256] = {};
    palette[1] = 0x102030;
    palette[2] = 0xFFFFFF;
    uint8_t pixels[16] = {};
    std::memset(pixels, 1, 8);     // row 0: the bottom row
    std::memset(pixels + 8, 2, 8); // row 1: the top row
    surface.Fill(0x777777);
    PresentIndexed8(surface.Paint(), 8, 2, palette, pixels);
    EXPECT_EQ(surface.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(surface.At(7, 1), 0x102030u);
    EXPECT_EQ(surface.At(8, 0), 0x777777u);
    EXPECT_EQ(surface.At(0, 2), 0x777777u);
}

TEST(Win32Paint, OpaqueTextUsesItsColoursAndStaysInItsBox) {
    LoadFonts("");
    Surface surface(120, 40);
    ASSERT_TRUE(surface.Ready());
    surface.Fill(0x00FF00);
    const Rect box{10, 10, 60, 30};
    DrawTextIn(surface.Paint(), box, "88888888", TextStyle{GameFont, 0, true, false, 0xFFFFFF, 0});
    EXPECT_TRUE(AnyPixel(surface, box, 0xFFFFFF));
    EXPECT_TRUE(AnyPixel(surface, box, 0x000000));
    // Clipped at the box: the long text leaves the rest of the surface alone.
    EXPECT_FALSE(AnyPixel(surface, Rect{60, 0, 120, 40}, 0xFFFFFF));
    EXPECT_FALSE(AnyPixel(surface, Rect{0, 30, 120, 40}, 0x000000));
    ReleaseFonts("");
}

TEST(Win32Paint, TransparentTextLeavesTheBackgroundAndRightAlignsOnRequest) {
    LoadFonts("");
    Surface surface(120, 30);
    ASSERT_TRUE(surface.Ready());
    surface.Fill(0x00FF00);
    const Rect box{0, 0, 120, 30};
    DrawTextIn(
        surface.Paint(), box, "1",
        TextStyle{GameFont, TextRight | TextSingleLine | TextVCenter, false, false, 0xFF0000, 0});
    EXPECT_TRUE(AnyPixel(surface, Rect{90, 0, 120, 30}, 0xFF0000));
    EXPECT_FALSE(AnyPixel(surface, Rect{0, 0, 60, 30}, 0xFF0000));
    EXPECT_FALSE(AnyPixel(surface, box, 0x000000));
    ReleaseFonts("");
}

TEST(Win32Paint, AnAmpersandIsDrawnAsACharacter) {
    LoadFonts("");
    auto lit = [](const char* text) {
        Surface surface(200, 30);
        surface.Fill(0x000000);
        DrawTextIn(surface.Paint(), Rect{0, 0, 200, 30}, text,
                   TextStyle{GameFont, TextSingleLine, false, false, 0xFFFFFF, 0});
        int count = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 200; ++x) {
                count += surface.At(x, y) != 0 ? 1 : 0;
            }
        }
        return count;
    };
    int one = lit("&");
    ASSERT_GT(one, 0);
    EXPECT_GT(lit("&&&"), 2 * one);
    ReleaseFonts("");
}

TEST(Win32Paint, ARaisedInnerEdgeIsLightAboveAndDarkBelow) {
    Surface surface(50, 30);
    ASSERT_TRUE(surface.Ready());
    surface.Fill(0x00FF00);
    DrawRaisedInnerEdge(surface.Paint(), Rect{5, 5, 45, 25});
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    auto rgb = [](COLORREF c) {
        return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    };
    EXPECT_EQ(surface.At(20, 5), rgb(light));
    EXPECT_EQ(surface.At(5, 15), rgb(light));
    EXPECT_EQ(surface.At(20, 24), rgb(dark));
    EXPECT_EQ(surface.At(44, 15), rgb(dark));
    EXPECT_EQ(surface.At(20, 15), 0x00FF00u); // the inside is not filled
    EXPECT_EQ(surface.At(45, 15), 0x00FF00u);
}

// The Top 10's texts in GameFont, with the font file beside the program and without it,
// each against the width its box leaves it: a rank must end 2 pixels short of where its
// name's box begins (18 pixels in, 26 for "10."), and the moves, the label and the level
// must not be cut.
TEST(Win32Paint, TheTop10TextsFitTheirBoxesWithTheFileOrWithout) {
    struct Case {
        const char* Text;
        LONG Room;
    };
    const Case cases[] = {{"1.", 16},  {"4.", 16},  {"8.", 16},   {"9.", 16}, {"10.", 24},
                          {"100", 38}, {"999", 38}, {"Fox:", 40}, {"9", 35}};
    // With the file first: Wine maps a font asked for again as it mapped it before, so a
    // request for WILLROGE made without the file would find no WILLROGE after it either.
    const std::string files[] = {ExecutableFolder() + "WILLROGE.ttf",
                                 ExecutableFolder() + "none.ttf"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        LoadFonts(file);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, FontHandle(GameFont));
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc, LF_FACESIZE, face);
        // With the file the figures measured must be WILLROGE's own.
        EXPECT_EQ(std::strcmp(face, "WILLROGE") == 0, &file == &files[0]) << face;
        for (const Case& c : cases) {
            SIZE size{};
            ASSERT_TRUE(
                GetTextExtentPoint32A(dc, c.Text, static_cast<int>(std::strlen(c.Text)), &size));
            EXPECT_LE(size.cx, c.Room) << '"' << c.Text << "\" in " << face;
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseFonts(file);
    }
}
