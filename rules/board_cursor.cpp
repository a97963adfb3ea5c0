// The keyboard's cursor on the board: how the keys move it.
#include "rules/board_cursor.h"

#include "rules/game_state.h"

namespace {

// Where each move takes a cursor at (col, row), before it is held to the board.
struct Step {
    int32_t Col;
    int32_t Row;
};

Step Target(CursorMove move, int32_t col, int32_t row) {
    switch (move) {
    case CursorLeft:
        return {col - 1, row};
    case CursorRight:
        return {col + 1, row};
    case CursorUp:
        return {col, row - 1};
    case CursorDown:
        return {col, row + 1};
    case CursorRowStart:
        return {0, row};
    case CursorRowEnd:
        return {BoardColumns - 1, row};
    case CursorColumnTop:
        return {col, 0};
    case CursorColumnEnd:
        return {col, BoardRows - 1};
    }
    return {col, row};
}

int32_t Held(int32_t value, int32_t count) {
    return value < 0 ? 0 : value >= count ? count - 1 : value;
}

} // namespace

bool MoveBoardCursor(CursorMove move) {
    BoardCursor& cursor = Game.Cursor;
    // A record from anywhere (a damaged state, a test) is first put back on the board.
    int32_t col = Held(cursor.Col, BoardColumns);
    int32_t row = Held(cursor.Row, BoardRows);
    Step to = Target(move, col, row);
    to.Col = Held(to.Col, BoardColumns);
    to.Row = Held(to.Row, BoardRows);
    bool moved = to.Col != cursor.Col || to.Row != cursor.Row;
    cursor.Col = to.Col;
    cursor.Row = to.Row;
    return moved;
}
