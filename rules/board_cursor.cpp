// The keyboard's cursor on the board: how the keys move it.
#include "rules/board_cursor.h"

#include "rules/game_state.h"

bool MoveBoardCursor(CursorMove move) {
    (void)move;
    return false; // filled in with keyboard play
}
