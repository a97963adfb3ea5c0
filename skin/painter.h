// Composes the main window in the back buffer from the four sheets and draws the counters.
#pragma once

#include <cstdint>

#include "skin/core_image.h"
#include "skin/layout.h"

struct PaintSurface;

// The four pictures decoded at start-up; a null Pixels means that one did not load.
extern CoreImage SkinBitmap;  // the window's face and outline, WindowSize
extern CoreImage CellSheet;   // 12 x 9 cell tiles, 33 pixels apart across and 31 down
extern CoreImage ButtonSheet; // the faces of the five skin buttons
extern CoreImage DigitSheet;  // the small digits, green at y 0 and red at y 12

// Fills the table of which cell tile shows each kind at each frame; called once at start-up.
void InitSpriteTable();

// Frees any existing back buffer, then makes one of WindowSize; false when it could not.
bool CreateBackBuffer();
// Frees the back buffer, if there is one.
void FreeBackBuffer();

// What changed on the window. The back buffer always holds the window as last composed and
// asked for; a change reaches it, and the screen, through one of these two calls, which
// compose exactly the changed area once and ask the platform to repaint exactly it. The
// counters are not in the back buffer: their changes are asked for with RequestRepaint.
//
// Area (null: the whole window) changed: composes it and asks for it.
void RepaintArea(const Rect* area);
// The board changed: composes every cell whose picture (its tile and small digits) differs
// from what was last composed there and asks for exactly those cells, a run of them down
// one column as one area, with erase set. Nothing is asked when no cell's picture changed.
void RepaintChangedCells();

// The area the face of button index (0 File .. 4 Close) covers: its rectangle for the wide
// buttons, 20 x 17 from the rectangle's top-left for the two small ones.
Rect ButtonFaceRect(int32_t index);

// Composes the whole window in the back buffer.
void ComposeFrame();
// Presents the back buffer on surface as it stands; each paint shows what was composed.
void PaintFrame(PaintSurface* surface);
// Writes MovesText and FoxesLeftText on surface, white on black in the game font.
void PaintCounters(PaintSurface* surface);
