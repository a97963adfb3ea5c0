// The main window on the page: a canvas on the desk, its shape as a mask, the pointer.
#include <emscripten.h>

#include "platform/web/web_layer.h"

namespace {

// clang-format off
EM_JS(void, PlacePageWindow, (int x, int y, int w, int h),
      { QuenmirePage.placeWindow(x, y, w, h); });
EM_JS(void, ShowPageWindow, (), { QuenmirePage.showWindow(); });
EM_JS(void, SetPageShape, (const int32_t* rects, int count),
      { QuenmirePage.setShape(HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count)); });
EM_JS(void, ReadPagePoint, (int32_t * out, int which), {
    const p = which === 0 ? QuenmirePage.pointer() : QuenmirePage.screen();
    HEAP32[out >> 2] = p[0];
    HEAP32[(out >> 2) + 1] = p[1];
});
EM_JS(void, ReadPageWindowRect, (int32_t * out), {
    const r = QuenmirePage.windowRect();
    for (let i = 0; i < 4; ++i)
        HEAP32[(out >> 2) + i] = r[i];
});
EM_JS(void, CapturePagePointer, (bool capture), {
    if (capture)
        QuenmirePage.capture();
    else
        QuenmirePage.release();
});
// clang-format on

} // namespace

bool CreatePlatformWindow(const char*, const char*) {
    NoteWindowCreated();
    StartReaderView();
    return true;
}

Size PrimaryScreenSize() {
    int32_t size[2] = {0, 0};
    ReadPagePoint(size, 1);
    return Size{size[0], size[1]};
}

void PlaceMainWindow(Point position, Size size) {
    PlacePageWindow(position.X, position.Y, size.Width, size.Height);
}

Rect MainWindowScreenRect() {
    int32_t r[4] = {0, 0, 0, 0};
    ReadPageWindowRect(r);
    return Rect{r[0], r[1], r[2], r[3]};
}

void ShowMainWindow() {
    ShowPageWindow();
}

void SetMainWindowShape(const Rect* rects, int32_t count) {
    // The page's mask ORs them as it fills, cut to the window: rectangles that overlap or
    // cover nothing need no care here.
    static_assert(sizeof(Rect) == 4 * sizeof(int32_t));
    SetPageShape(reinterpret_cast<const int32_t*>(rects), count > 0 ? count : 0);
}

Point PointerPosition() {
    int32_t p[2] = {0, 0};
    ReadPagePoint(p, 0);
    return Point{p[0], p[1]};
}

void CapturePointer() {
    NotePointerCaptured(true);
    CapturePagePointer(true);
}

void ReleasePointer() {
    NotePointerCaptured(false);
    CapturePagePointer(false);
}
