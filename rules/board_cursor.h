// The keyboard's cursor on the board: how the keys move it.
#pragma once

#include <cstdint>

enum CursorMove : int32_t {
    CursorLeft,
    CursorRight,
    CursorUp,
    CursorDown,
    CursorRowStart,  // Home
    CursorRowEnd,    // End
    CursorColumnTop, // Page Up
    CursorColumnEnd  // Page Down
};

// Moves Game.Cursor one cell or to an end of its row or column; it stops at the board's
// edges. True when it now stands on another cell.
bool MoveBoardCursor(CursorMove move);
