// Painting on the page: the back buffer and the About picture onto canvases, text, edges.
#include <cstring>
#include <emscripten.h>

#include "platform/web/web_layer.h"

namespace {

// clang-format off
EM_JS(void, PresentOnPage, (int surface, const uint32_t* pixels, int w, int h, const int32_t* clip),
      {
          QuenmirePage.presentImage(surface, HEAPU32.subarray(pixels >> 2, (pixels >> 2) + w * h),
                                    w, h, HEAP32.subarray(clip >> 2, (clip >> 2) + 4));
      });
// Shifting by 2 turns a byte address into an index of 32-bit words. The palette must hold 256
// entries, and the pixels are read as width * height bytes with no padding between rows.
EM_JS(void, PresentIndexedOnPage,
      (int surface, int width, int height, const uint32_t* palette, const uint8_t* pixels), {
          QuenmirePage.presentIndexed8(surface, width, height,
                                       HEAPU32.subarray(palette >> 2, (palette >> 2) + 256),
                                       HEAPU8.subarray(pixels, pixels + width * height));
      });
EM_JS(void, DrawTextOnPage,
      (int surface, const int32_t* box, const uint8_t* text, int length, int font, uint32_t flags,
       bool opaque, int textColour, int backColour, const int32_t* clip),
      {
          QuenmirePage.drawText(surface, HEAP32.subarray(box >> 2, (box >> 2) + 4),
                                QuenmirePage.text1252(HEAPU8.subarray(text, text + length)), font,
                                flags, opaque, textColour, backColour,
                                HEAP32.subarray(clip >> 2, (clip >> 2) + 4));
      });
EM_JS(void, DrawEdgeOnPage, (int surface, const int32_t* box),
      { QuenmirePage.drawRaisedInnerEdge(surface, HEAP32.subarray(box >> 2, (box >> 2) + 4)); });
// Copies what the page returns into buffer without checking its size, so the caller must provide
// room for the whole width x height picture.
EM_JS(void, RasteriseOnPage,
      (uint8_t * buffer, int width, int height, const uint8_t* text, int length), {
          const lit = QuenmirePage.rasteriseAboutText(
              width, height, QuenmirePage.text1252(HEAPU8.subarray(text, text + length)));
          HEAPU8.set(lit, buffer);
      });
// clang-format on

} // namespace

// Passes the address of Clip.Left, from which the page reads four integers: Rect has to stay Left,
// Top, Right, Bottom with nothing between them.
void PresentImage(PaintSurface* surface, const CoreImage& image) {
    if (surface == nullptr || image.Pixels == nullptr || image.Width <= 0 || image.Height <= 0) {
        return;
    }
    PresentOnPage(surface->Canvas, image.Pixels, image.Width, image.Height, &surface->Clip.Left);
}

void PresentIndexed8(PaintSurface* surface, int32_t width, int32_t height, const uint32_t* palette,
                     const uint8_t* pixels) {
    // Rows of 8-bit bitmaps are commonly padded to 4 bytes; a width divisible by 4 needs no
    // padding, so 12 passes and 10 is refused. The upper limits keep width * height within 32
    // bits, as 32767 * 32767 is 1073676289.
    if (surface == nullptr || palette == nullptr || pixels == nullptr || width <= 0 ||
        width % 4 != 0 || height < 1 || width > 0x7FFF || height > 0x7FFF) {
        return;
    }
    PresentIndexedOnPage(surface->Canvas, width, height, palette, pixels);
}

void DrawTextIn(PaintSurface* surface, const Rect& box, const char* text, const TextStyle& style) {
    if (surface == nullptr || text == nullptr) {
        return;
    }
    // -1 stands for the default colour. The mask keeps a given colour from ever reading as -1:
    // 0xFFFFFFFF becomes 0xFFFFFF, which is 16777215.
    int textColour = style.DefaultColours ? -1 : static_cast<int>(style.TextColour & 0xFFFFFFu);
    // The length counts bytes, which are also characters because text1252 decodes a single-byte
    // code page.
    DrawTextOnPage(surface->Canvas, &box.Left, reinterpret_cast<const uint8_t*>(text),
                   static_cast<int>(std::strlen(text)), style.Font, style.Flags, style.Opaque,
                   textColour, static_cast<int>(style.BackColour & 0xFFFFFFu), &surface->Clip.Left);
}

// An empty or inverted box draws nothing. The box goes to the page without surface->Clip.
void DrawRaisedInnerEdge(PaintSurface* surface, const Rect& box) {
    if (surface == nullptr || box.Right <= box.Left || box.Bottom <= box.Top) {
        return;
    }
    DrawEdgeOnPage(surface->Canvas, &box.Left);
}

// On a null pointer or an empty size the buffer is left untouched, so the caller has to have
// filled it beforehand.
void RasteriseAboutText(uint8_t* buffer, int32_t width, int32_t height, const char* text) {
    if (buffer == nullptr || text == nullptr || width <= 0 || height <= 0) {
        return;
    }
    RasteriseOnPage(buffer, width, height, reinterpret_cast<const uint8_t*>(text),
                    static_cast<int>(std::strlen(text)));
}
