// Painting: core images and 8-bit pictures presented with SetDIBitsToDevice, text with
// DrawTextW and edges with DrawEdge.
#include "platform/win32/win32_layer.h"
#include "platform/win32/win32_text.h"

namespace {

// The core's text flags and the DrawText flags that do the same.
struct TextFlagRoute {
    uint32_t Core;
    UINT Native;
};
constexpr TextFlagRoute TextFlagRoutes[] = {
    {TextRight, DT_RIGHT},           {TextVCenter, DT_VCENTER},
    {TextSingleLine, DT_SINGLELINE}, {TextExternalLeading, DT_EXTERNALLEADING},
    {TextNoPrefix, DT_NOPREFIX},     {TextEndEllipsis, DT_END_ELLIPSIS}};

UINT NativeTextFlags(uint32_t flags) {
    UINT native = DT_LEFT | DT_TOP;
    for (const TextFlagRoute& route : TextFlagRoutes) {
        if ((flags & route.Core) != 0) {
            native |= route.Native;
        }
    }
    return native;
}

bool Usable(PaintSurface* surface) {
    return surface != nullptr && surface->Dc != nullptr;
}

} // namespace

void PresentImage(PaintSurface* surface, const CoreImage& image) {
    if (!Usable(surface) || image.Pixels == nullptr || image.Width <= 0 || image.Height <= 0) {
        return;
    }
    BITMAPINFO info = TopDown32BitInfo(image.Width, image.Height);
    SetDIBitsToDevice(surface->Dc, 0, 0, static_cast<DWORD>(image.Width),
                      static_cast<DWORD>(image.Height), 0, 0, 0, static_cast<UINT>(image.Height),
                      image.Pixels, &info, DIB_RGB_COLORS);
}

void PresentIndexed8(PaintSurface* surface, int32_t width, int32_t height, const uint32_t* palette,
                     const uint8_t* pixels) {
    // Rows of an 8-bit DIB are whole 4-byte words, so only such widths are taken as they are.
    if (!Usable(surface) || palette == nullptr || pixels == nullptr || width <= 0 ||
        width % 4 != 0 || height <= 0) {
        return;
    }
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colours[Indexed8PaletteSize];
    } info{};
    info.Header = TopDown32BitInfo(width, height).bmiHeader;
    info.Header.biHeight = height; // positive: row 0 at the bottom
    info.Header.biBitCount = 8;
    info.Header.biClrUsed = Indexed8PaletteSize;
    for (int32_t i = 0; i < Indexed8PaletteSize; ++i) {
        // An RGBQUAD holds blue, green, red and a zero.
        info.Colours[i] = RGBQUAD{static_cast<BYTE>(palette[i]), static_cast<BYTE>(palette[i] >> 8),
                                  static_cast<BYTE>(palette[i] >> 16), 0};
    }
    SetDIBitsToDevice(surface->Dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0,
                      0, 0, static_cast<UINT>(height), pixels,
                      reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
}

void DrawTextIn(PaintSurface* surface, const Rect& box, const char* text, const TextStyle& style) {
    if (!Usable(surface) || text == nullptr) {
        return;
    }
    HDC dc = surface->Dc;
    HFONT font = FontHandle(style.Font);
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    int oldMode = SetBkMode(dc, style.Opaque ? OPAQUE : TRANSPARENT);
    COLORREF oldBack = SetBkColor(dc, ColourRef(style.BackColour));
    COLORREF oldText =
        style.DefaultColours ? CLR_INVALID : SetTextColor(dc, ColourRef(style.TextColour));
    RECT r{box.Left, box.Top, box.Right, box.Bottom};
    // Texts are drawn literally: an "&" in a player's name is a character, not a mnemonic.
    // They are Windows-1252 whatever the system's code page, so the layer decodes them.
    std::wstring wide = WideFromWindows1252(text);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
              NativeTextFlags(style.Flags) | DT_NOPREFIX);
    if (oldText != CLR_INVALID) {
        SetTextColor(dc, oldText);
    }
    SetBkColor(dc, oldBack);
    SetBkMode(dc, oldMode);
    if (oldFont != nullptr) {
        SelectObject(dc, oldFont);
    }
}

void DrawRaisedInnerEdge(PaintSurface* surface, const Rect& box) {
    if (!Usable(surface)) {
        return;
    }
    RECT r{box.Left, box.Top, box.Right, box.Bottom};
    DrawEdge(surface->Dc, &r, BDR_RAISEDINNER, BF_RECT);
}
