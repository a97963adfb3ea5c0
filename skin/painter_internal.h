// The painter's back buffer, sheet geometry, sprite table and composing steps: what
// skin/painter.cpp and its tests share.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "skin/painter.h"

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

// The area a cell's sprite covers: 33 x 31 from its top-left, one pixel into its right and
// lower neighbours.
Rect CellSpriteRect(int32_t col, int32_t row);
// Composes area into the back buffer: exactly what a whole composition puts there (the skin,
// the cells, the small digits on the fox cells, the button faces), nothing outside it.
void ComposeArea(const Rect& area);
