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

// The window composed off screen, WindowSize; null Pixels until CreateBackBuffer.
extern CoreImage BackBuffer;

// Cell tiles: 33 x 31, the tile of sheet column k and row j read from (33k + 1, 31j + 1).
constexpr int32_t CellTileStrideX = 33;
constexpr int32_t CellTileStrideY = 31;
// Small digits: 10 x 12, digit d at x 10d; the red one is drawn 16 pixels below the green.
constexpr int32_t DigitWidth = 10;
constexpr int32_t DigitHeight = 12;
constexpr int32_t GreenDigitRow = 0;
constexpr int32_t RedDigitRow = 12;
constexpr int32_t RedDigitDrop = 16;
// The two small buttons' faces: 20 x 17, drawn from their rectangle's top-left.
constexpr int32_t SmallFaceWidth = 20;
constexpr int32_t SmallFaceHeight = 17;

// Picture kinds of a cell: 0..9 the digit of its Count, 10 the fox.
constexpr int32_t SpriteKindCount = 11;
constexpr int32_t SpriteKindFox = 10;
constexpr int32_t SpriteFrameCount = 18; // Frame 0..17

// The top-left corner in CellSheet of the tile that shows kind k at frame f: frames 0..8
// are the cover fading (column 0), frames 9..17 the kind growing to full size.
extern Point SpriteTable[SpriteKindCount][SpriteFrameCount];
// Fills SpriteTable; called once at start-up.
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

// The area a cell's sprite covers: 33 x 31 from its top-left, one pixel into its right and
// lower neighbours.
Rect CellSpriteRect(int32_t col, int32_t row);
// The area the face of button index (0 File .. 4 Close) covers: its rectangle for the wide
// buttons, 20 x 17 from the rectangle's top-left for the two small ones.
Rect ButtonFaceRect(int32_t index);

// Composes area into the back buffer: exactly what a whole composition puts there (the skin,
// the cells, the small digits on the fox cells, the button faces), nothing outside it.
void ComposeArea(const Rect& area);
// Composes the whole window in the back buffer.
void ComposeFrame();
// Presents the back buffer on surface as it stands; each paint shows what was composed.
void PaintFrame(PaintSurface* surface);
// Writes MovesText and FoxesLeftText on surface, white on black in the game font.
void PaintCounters(PaintSurface* surface);
