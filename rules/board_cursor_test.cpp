// Tests of the board's cursor: each key's move, the edges, a record found off the board.
#include "rules/board_cursor.h"

#include <gtest/gtest.h>

#include "rules/game_state.h"
#include "rules/rules_test_support.h"

namespace {

struct MoveCase {
    const char* Name;
    int32_t Col, Row;
    CursorMove Move;
    int32_t ToCol, ToRow;
    bool Moved;
};

constexpr MoveCase MoveCases[] = {
    {"left", 4, 5, CursorLeft, 3, 5, true},
    {"right", 4, 5, CursorRight, 5, 5, true},
    {"up", 4, 5, CursorUp, 4, 4, true},
    {"down", 4, 5, CursorDown, 4, 6, true},
    {"home", 4, 5, CursorRowStart, 0, 5, true},
    {"end", 4, 5, CursorRowEnd, 9, 5, true},
    {"page up", 4, 5, CursorColumnTop, 4, 0, true},
    {"page down", 4, 5, CursorColumnEnd, 4, 9, true},
    // Each edge stops the cursor where it is.
    {"left edge", 0, 3, CursorLeft, 0, 3, false},
    {"right edge", 9, 3, CursorRight, 9, 3, false},
    {"top edge", 3, 0, CursorUp, 3, 0, false},
    {"bottom edge", 3, 9, CursorDown, 3, 9, false},
    {"home at the start", 0, 7, CursorRowStart, 0, 7, false},
    {"end at the end", 9, 7, CursorRowEnd, 9, 7, false},
    {"page up at the top", 2, 0, CursorColumnTop, 2, 0, false},
    {"page down at the bottom", 2, 9, CursorColumnEnd, 2, 9, false},
    // A record off the board comes back onto it, and that is a move.
    {"far left", -5, 4, CursorUp, 0, 3, true},
    {"far below", 3, 40, CursorRight, 4, 9, true},
    {"past the corner", 12, -1, CursorLeft, 8, 0, true},
};

TEST(BoardCursor, EachMoveGoesOneCellOrToAnEndAndStopsAtTheEdges) {
    for (const MoveCase& c : MoveCases) {
        SCOPED_TRACE(c.Name);
        SetUpGame({{1, 1}});
        Game.Cursor = BoardCursor{c.Col, c.Row, 1};
        EXPECT_EQ(MoveBoardCursor(c.Move), c.Moved);
        EXPECT_EQ(Game.Cursor.Col, c.ToCol);
        EXPECT_EQ(Game.Cursor.Row, c.ToRow);
        EXPECT_EQ(Game.Cursor.Shown, 1); // showing is the shell's business
    }
}

TEST(BoardCursor, MovingLeavesTheGameAlone) {
    SetUpGame({{2, 2}, {5, 6}});
    GameState before = Game;
    MoveBoardCursor(CursorRight);
    MoveBoardCursor(CursorColumnEnd);
    EXPECT_EQ(std::memcmp(&before.Board, &Game.Board, sizeof Game.Board), 0);
    EXPECT_EQ(Game.MoveCount, before.MoveCount);
    EXPECT_EQ(Game.FoxesLeft, before.FoxesLeft);
}

} // namespace
