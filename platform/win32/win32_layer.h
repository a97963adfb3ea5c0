// What the files of the Windows layer share: the instance, the windows, fonts, painting and
// the legacy file calls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Opens an existing file for writing (_lopen), neither truncating nor creating it; NoFile
// for anything but a file on disk. The results save opens the file with it.
FileHandle OpenFileForWriting(const std::string& path);
// Writes count bytes at the file's position (_lwrite): the number written, or -1. Writing
// nothing leaves the file as it is.
int32_t WriteFileBytes(FileHandle file, const void* buffer, int32_t count);

// The paint context of one window during one paint.
struct PaintSurface {
    HDC Dc;
};

// The program's own module, for resources, classes and windows; set by WinMain.
extern HINSTANCE Instance;
// The one main window; null until it is created and again once it is destroyed.
extern HWND MainWindow;

// The instance (when WinMain has not set it) and the common controls; may come again.
void InitLayer();
// The About dialog's fireworks control, as the dialog's resource names its class and id.
inline constexpr char AboutControlClass[] = "coolabout";
inline constexpr int32_t AboutControlId = 700;
// The pictures are the bitmap resources from this number on, in the order of GamePicture.
inline constexpr WORD FirstPictureResource = 100;
// The main window's timer whose ticks are the cell timer's.
inline constexpr UINT_PTR CellTimerId = 769;
// Registers the main window's class under mainClassName and the About control's class.
void RegisterLayerClasses(const char* mainClassName);

// The window procedures of the two classes. MainWindowProc answers the main window's
// messages by calling the shell's handlers (shell/main_window.h).
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK AboutControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// True for the About dialog's commands that close it: OK (the button and Enter) and
// Cancel (Escape and the close box), whatever the notification code.
bool ClosesAboutDialog(WPARAM wParam);

// The fonts made by LoadFonts; null when a font could not be made (the DC's own is used).
HFONT FontHandle(FontId font);

// 0x00RRGGBB as the window system's COLORREF (0x00BBGGRR).
constexpr COLORREF ColourRef(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFFu, (rgb >> 8) & 0xFFu, rgb & 0xFFu);
}

// A mouse message's lParam as a point: x in the low 16 bits, y in the high 16 bits, each a
// signed 16-bit number (positions left of or above the window are negative).
Point PointFromLParam(LPARAM lParam);

// The union of count rectangles as a region of the caller's, built in batches the window
// system takes; an empty region for none, null when the system made no region of any batch.
HRGN RegionOfRects(const Rect* rects, int32_t count);

// A 32-bit picture of width x height whose rows run top-down, as the core's images do.
inline BITMAPINFO TopDown32BitInfo(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
// The About dialog's tick, posted by its ticker thread.
constexpr UINT WM_ABOUT_TICK = WM_USER + 1;
