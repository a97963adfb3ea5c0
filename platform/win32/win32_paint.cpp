// Painting: core images and 8-bit pictures presented with SetDIBitsToDevice, text with
// DrawTextA and edges with DrawEdge.
#include "platform/win32/win32_layer.h"

namespace {

// The core's text flags and the DrawText flags that do the same.
struct TextFlagRoute {
    uint32_t Core;
    UINT Native;
};
constexpr TextFlagRoute TextFlagRoutes[] = {{TextRight, DT_RIGHT},
                                            {TextVCenter, DT_VCENTER},
                                            {TextSingleLine, DT_SINGLELINE},
                                            {TextExternalLeading, DT_EXTERNALLEADING},
                                            {TextNoPrefix, DT_NOPREFIX},
                                            {TextEndEllipsis, DT_END_ELLIPSIS}};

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

void PresentIndexed8(PaintSurface* surface, const void* header, const uint8_t* pixels) {
    if (!Usable(surface) || header == nullptr || pixels == nullptr) {
        return;
    }
    const auto* info = static_cast<const BITMAPINFO*>(header);
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Only the picture that header describes: 8 bits, bottom-up, rows without padding.
    if (h.biBitCount != 8 || h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth % 4 != 0) {
        return;
    }
    SetDIBitsToDevice(surface->Dc, 0, 0, static_cast<DWORD>(h.biWidth),
                      static_cast<DWORD>(h.biHeight), 0, 0, 0, static_cast<UINT>(h.biHeight),
                      pixels, info, DIB_RGB_COLORS);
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
    DrawTextA(dc, text, -1, &r, NativeTextFlags(style.Flags) | DT_NOPREFIX);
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
