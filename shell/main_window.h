// The main window: its creation, hit test, pointer handling, skin-button states and messages.
#pragma once

#include <cstdint>

#include "skin/layout.h"

struct PaintSurface;

// The window's position on the screen and its size: (0, 0) and 0 x 0 until
// CreateMainWindow centres it and sizes it from the skin.
extern Point WindowPos;
extern Size MainWindowSize;

// Creates the window, sizes, centres and shapes it from SkinBitmap, makes the back buffer
// and shows it. Without a SkinBitmap the window stays 0 x 0 at (0, 0) with neither shape
// nor back buffer. False, and nothing else done, when the platform made no window.
bool CreateMainWindow();

// Results of HitTest, with the values of the window system's HTCLIENT and HTCAPTION.
constexpr int32_t HitClient = 1;
constexpr int32_t HitCaption = 2;
// Client over the five buttons and the board, caption (the window is dragged) elsewhere.
// p is in window coordinates.
int32_t HitTest(Point p);

// p is the position the move event carries, in window coordinates.
void OnPointerMove(Point p);
// The other handlers ask the platform for the pointer's position themselves.
void OnPointerPress();
void OnPointerRelease();
void OnCellTimer(uint32_t timerId);
void OnPaint(PaintSurface* surface);
// Stops the cell timer and ends the message loop with code 0.
void OnDestroy();

// The main window's messages, as every platform layer delivers them to MainWindowProc.
enum MainMessage : int32_t {
    MsgHitTest = 0,
    MsgPointerMove,
    MsgLeftDown,
    MsgRightDown,
    MsgLeftUp,
    MsgRightUp,
    MsgTimer,           // wParam: the timer's id
    MsgPaint,           // surface: the paint context
    MsgEraseBackground, // answered 1 without erasing
    MsgCommand,         // wParam: the command id in its low 16 bits
    MsgDestroy,
    MsgOther // anything else: the layer's default handling
};

struct MainWindowResult {
    int32_t Value;   // the message's result, unless RunDefault
    bool RunDefault; // the layer must run its default handling and return that result
};

// The message table of the main window. point is used by MsgPointerMove only (the
// position the event carries, window coordinates); MsgHitTest asks the platform for the
// pointer's position, as do the press, release and timer handlers.
MainWindowResult MainWindowProc(MainMessage message, uint32_t wParam, Point point,
                                PaintSurface* surface);

// A Win32 mouse message's lParam as a point: x in the low 16 bits, y in the high 16 bits,
// each a signed 16-bit number (positions left of or above the window are negative).
Point PointFromLParam(int32_t lParam);
