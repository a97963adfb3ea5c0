// The window's layout: rectangles, points and every fixed position of the skin.
#pragma once

#include <cstdint>

// Left, top, right, bottom in window pixels; right and bottom are exclusive.
struct Rect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};

struct Point {
    int32_t X;
    int32_t Y;
};

struct Size {
    int32_t Width;
    int32_t Height;
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
constexpr bool operator==(const Point& a, const Point& b) {
    return a.X == b.X && a.Y == b.Y;
}

constexpr bool PtInRect(const Rect& r, Point p) {
    return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom;
}

constexpr int32_t RectWidth(const Rect& r) {
    return r.Right - r.Left;
}
constexpr int32_t RectHeight(const Rect& r) {
    return r.Bottom - r.Top;
}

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
