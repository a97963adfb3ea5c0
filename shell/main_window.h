// The main window: its creation, hit test, pointer handling and skin-button states.
//
// Each platform layer turns its own window events into calls of these functions.
#pragma once

#include <cstdint>

#include "skin/layout.h"

struct PaintSurface;

// The window's position on the screen: (0, 0) until CreateMainWindow centres it.
extern Point WindowPos;

// Creates the window, sizes it to the skin (WindowSize), centres and shapes it, makes the
// back buffer and shows it. Without a SkinBitmap the window stays 0 x 0 at (0, 0) with
// neither shape nor back buffer. False, and nothing else done, when the platform made no
// window.
bool CreateMainWindow();

// What a point of the window is: part of the game, or a handle by which the window is dragged.
enum HitArea : int32_t { HitClient, HitCaption };
// Client over the five buttons and the board, caption elsewhere. p is in window coordinates.
HitArea HitTest(Point p);

// p is the position the move event carries, in window coordinates.
void OnPointerMove(Point p);
// A press or release of either mouse button in the game's part of the window (a press on
// a caption point drags the window and never comes here), at p, the event's own position
// in window coordinates.
void OnPointerPress(Point p);
void OnPointerRelease(Point p);
// One tick of the cell timer: the buttons' hover reset, the cells' tick shown and, on the
// tick that ends a game, its dialogs, all with Busy held.
void OnCellTimer();
void OnPaint(PaintSurface* surface);
// Stops the cell timer and ends the message loop with code 0.
void OnDestroy();
