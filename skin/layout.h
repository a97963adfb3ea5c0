// The window's layout: every fixed position of the skin.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The board; cell (c, r) is drawn with its top-left at (20 + 32c, 98 + 30r).
constexpr Rect BoardRect{20, 98, 337, 397};
constexpr int32_t CellPitchX = 32;
constexpr int32_t CellPitchY = 30;
constexpr int32_t CellSpriteWidth = 33;
constexpr int32_t CellSpriteHeight = 31;
// What the board's sprites cover: the last column and row reach past BoardRect (to x 340 and
// y 398), so a board repaint asks for this, or those strips would keep an old picture.
constexpr Rect BoardSpritesRect{BoardRect.Left, BoardRect.Top,
                                BoardRect.Left + 9 * CellPitchX + CellSpriteWidth,
                                BoardRect.Top + 9 * CellPitchY + CellSpriteHeight};

// Skin buttons in their fixed order: File, Options, Help, Minimize, Close.
constexpr int SkinButtonCount = 5;
constexpr Rect FileButtonRect{55, 70, 111, 91};
constexpr Rect OptionsButtonRect{112, 70, 232, 91};
constexpr Rect HelpButtonRect{233, 70, 302, 91};
constexpr Rect MinimizeButtonRect{304, 73, 322, 90};
constexpr Rect CloseButtonRect{325, 73, 343, 90};
constexpr Rect SkinButtonRects[SkinButtonCount] = {
    FileButtonRect, OptionsButtonRect, HelpButtonRect, MinimizeButtonRect, CloseButtonRect};

// The counters: MovesText is drawn in MovesDrawRect, but repaints cover MovesTextRect.
constexpr Rect MovesDrawRect{155, 408, 200, 422};
constexpr Rect MovesTextRect{153, 408, 200, 422};
constexpr Rect FoxesLeftRect{250, 408, 280, 422};

// The size of the skin and so of the window.
constexpr Size WindowSize{362, 427};

// 0x00RRGGBB: the colour cut out of the skin.
constexpr uint32_t KeyColour = 0xFF00FF;
