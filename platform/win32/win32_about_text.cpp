// The About text rasterised without smoothing: drawn on a one-bit bitmap, read back.
#include <vector>

#include "platform/win32/win32_layer.h"
#include "platform/win32/win32_text.h"

namespace {

// DrawTextW measures and draws the whole block: word breaks at the width, every line
// centred, "&" an ordinary character.
constexpr UINT BlockFlags = DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;

// Draws the centred block on dc, which holds a width x height bitmap.
void DrawCentredBlock(HDC dc, int32_t width, int32_t height, const char* text) {
    RECT fill;
    SetRect(&fill, 0, 0, width, height);
    FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT block;
    SetRectEmpty(&block);
    block.right = width;
    // Windows-1252, as every text of the core, whatever the system's code page.
    std::wstring wide = WideFromWindows1252(text);
    int length = static_cast<int>(wide.size());
    DrawTextW(dc, wide.c_str(), length, &block, BlockFlags | DT_CALCRECT);
    OffsetRect(&block, (width - block.right) / 2, (height - block.bottom) / 2);
    DrawTextW(dc, wide.c_str(), length, &block, BlockFlags | DT_NOCLIP);
}

// The one-bit picture read back as 32-bit pixels, rows top-down: lit is anything not black.
bool ReadLit(HDC screen, HBITMAP bitmap, int32_t width, int32_t height, uint8_t* buffer) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    BITMAPINFO info = TopDown32BitInfo(width, height);
    if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info,
                  DIB_RGB_COLORS) != height) {
        return false;
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        buffer[i] = (pixels[i] & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    return true;
}

} // namespace

void RasteriseAboutText(uint8_t* buffer, int32_t width, int32_t height, const char* text) {
    if (buffer == nullptr || text == nullptr || width <= 0 || height <= 0) {
        return;
    }
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    if (bitmap != nullptr && dc != nullptr) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HFONT font = FontHandle(AboutFont);
        HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
        DrawCentredBlock(dc, width, height, text);
        if (oldFont != nullptr) {
            SelectObject(dc, oldFont);
        }
        SelectObject(dc, oldBitmap);
        // Nothing lit is written when the read fails: the buffer stays zero-filled.
        ReadLit(screen, bitmap, width, height, buffer);
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
}
