// The bitmap resources decoded into core images, and the font file with the two fonts.
#include "platform/win32/win32_layer.h"

namespace {

HFONT Fonts[2] = {nullptr, nullptr};
bool FontFileAdded = false;

// Reads a bitmap as 32-bit pixels, rows top-down: exactly the core image's layout.
bool ReadPixels(HBITMAP bitmap, const CoreImage& image) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.Width;
    info.bmiHeader.biHeight = -image.Height; // negative: top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(image.Height), image.Pixels, &info,
                         DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows == image.Height;
}

} // namespace

// Loaded as a DIB section rather than a bitmap of the display's format, so the colours, the
// key colour above all, come through exact whatever the display's depth.
bool LoadBitmapResource(int32_t id, CoreImage* image) {
    *image = CoreImage{0, 0, nullptr};
    HANDLE loaded = LoadImageA(Instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                               LR_DEFAULTCOLOR | LR_CREATEDIBSECTION);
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
    Fonts[GameFont] = CreateFontA(18, 10, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DECORATIVE, "WILLROGE");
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
