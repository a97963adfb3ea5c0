// What the files of the Windows layer share: the instance, the windows, fonts and painting.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

// The paint context of one window during one paint.
struct PaintSurface {
    HDC Dc;
};

// The program's own module, for resources, classes and windows; set by WinMain.
extern HINSTANCE Instance;
// The one main window; null until it is created and again once it is destroyed.
extern HWND MainWindow;

// The window procedures of the two classes.
LRESULT CALLBACK MainWindowNativeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK AboutControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The fonts made by LoadFonts; null when a font could not be made (the DC's own is used).
HFONT FontHandle(FontId font);

// 0x00RRGGBB as the window system's COLORREF (0x00BBGGRR).
constexpr COLORREF ColourRef(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFFu, (rgb >> 8) & 0xFFu, rgb & 0xFFu);
}

// The cell timer's period in milliseconds; its id is the core's CellTimerId.
constexpr UINT CellTimerPeriod = 50;
// The About dialog's tick, posted by its ticker thread.
constexpr UINT WM_ABOUT_TICK = WM_USER + 1;
