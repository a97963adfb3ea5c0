// The bitmap resources decoded into core images, and the font file with the two fonts.
#include "platform/win32/win32_layer.h"
#include "skin/core_image.h"

namespace {

HFONT Fonts[2] = {nullptr, nullptr};
bool FontFileAdded = false;

// Reads a bitmap as 32-bit pixels, rows top-down: exactly the core image's layout.
bool ReadPixels(HBITMAP bitmap, const CoreImage& image) {
    BITMAPINFO info = TopDown32BitInfo(image.Width, image.Height);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(image.Height), image.Pixels, &info,
                         DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows == image.Height;
}

constexpr int GameFontHeight = 18;
// The Top 10 leaves "10." 26 pixels before its name's box; 2 of them stay clear.
constexpr LONG RankRoom = 24;
constexpr char WidestRank[] = "10.";
constexpr char GameFace[] = "WILLROGE";

HFONT CreateGameFont(int averageWidth, DWORD family, const char* face) {
    return CreateFontA(GameFontHeight, averageWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | family, face);
}

// The face the mapper gave a font, its average width and the width of "10." in it.
struct FontFacts {
    char Face[LF_FACESIZE];
    LONG AverageWidth;
    LONG RankWidth;
};

FontFacts FactsOf(HFONT font) {
    FontFacts facts{};
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr || font == nullptr) {
        if (dc != nullptr) {
            DeleteDC(dc);
        }
        return facts;
    }
    HGDIOBJ old = SelectObject(dc, font);
    GetTextFaceA(dc, LF_FACESIZE, facts.Face);
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(dc, &metrics)) {
        facts.AverageWidth = metrics.tmAveCharWidth;
    }
    SIZE size{};
    if (GetTextExtentPoint32A(dc, WidestRank, sizeof WidestRank - 1, &size)) {
        facts.RankWidth = size.cx;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return facts;
}

// Without WILLROGE a plain sans-serif face stands in at its own proportions: any face the
// mapper squeezes or stretches to WILLROGE's average width of 10 gets figures too wide for
// the Top 10's boxes. It is narrowed further only where "10." would still reach the name.
HFONT MakeFallbackGameFont() {
    HFONT font = CreateGameFont(0, FF_SWISS, "Arial");
    FontFacts facts = FactsOf(font);
    if (facts.RankWidth > RankRoom && facts.AverageWidth > 0) {
        // Widths scale with the average width asked for; rounded down, so "10." fits.
        int narrower = static_cast<int>(facts.AverageWidth * RankRoom / facts.RankWidth);
        HFONT narrowed = CreateGameFont(narrower > 0 ? narrower : 1, FF_SWISS, "Arial");
        if (narrowed != nullptr) {
            DeleteObject(font);
            font = narrowed;
        }
    }
    return font;
}

} // namespace

// Loaded as a DIB section rather than a bitmap of the display's format, so the colours, the
// key colour above all, come through exact whatever the display's depth.
bool LoadPicture(GamePicture picture, CoreImage* image) {
    *image = CoreImage{0, 0, nullptr};
    if (picture < 0 || picture >= GamePictureCount) {
        return false;
    }
    HANDLE loaded = LoadImageA(Instance, MAKEINTRESOURCEA(FirstPictureResource + picture),
                               IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR | LR_CREATEDIBSECTION);
    if (loaded == nullptr) {
        return false;
    }
    auto* bitmap = static_cast<HBITMAP>(loaded);
    BITMAP facts{};
    bool ok = GetObjectA(bitmap, sizeof facts, &facts) == sizeof facts && facts.bmWidth > 0 &&
              facts.bmHeight > 0 && CreateCoreImage(image, facts.bmWidth, facts.bmHeight);
    if (ok && !ReadPixels(bitmap, *image)) {
        FreeCoreImage(image);
        ok = false;
    }
    DeleteObject(bitmap);
    return ok;
}

void LoadFonts(const std::string& fontPath) {
    // The face "WILLROGE" is asked for by name, so the file is added to the system's fonts.
    if (!fontPath.empty()) {
        FontFileAdded = AddFontResourceA(fontPath.c_str()) > 0;
    }
    Fonts[GameFont] = CreateGameFont(10, FF_DECORATIVE, GameFace);
    // A missing file, or one of another face, would leave the name to whatever face the
    // mapper picks, squeezed to the width above.
    if (!FontFileAdded || lstrcmpiA(FactsOf(Fonts[GameFont]).Face, GameFace) != 0) {
        HFONT fallback = MakeFallbackGameFont();
        if (fallback != nullptr) {
            if (Fonts[GameFont] != nullptr) {
                DeleteObject(Fonts[GameFont]);
            }
            Fonts[GameFont] = fallback;
        }
    }
    // No face name: the font mapper picks a bold face of that size.
    Fonts[AboutFont] =
        CreateFontA(18, 7, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);
}

void ReleaseFonts(const std::string& fontPath) {
    for (HFONT& font : Fonts) {
        if (font != nullptr) {
            DeleteObject(font);
            font = nullptr;
        }
    }
    if (FontFileAdded) {
        RemoveFontResourceA(fontPath.c_str());
        FontFileAdded = false;
    }
}

HFONT FontHandle(FontId font) {
    return font == GameFont || font == AboutFont ? Fonts[font] : nullptr;
}
