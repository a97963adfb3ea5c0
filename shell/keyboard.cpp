// The keys the game takes in its main window: the board's cursor, the probe and the commands.
#include "shell/keyboard.h"

#include "platform/platform.h"
#include "rules/board_cursor.h"
#include "rules/game_state.h"
#include "shell/cell_timer.h"
#include "shell/commands.h"
#include "shell/show_changes.h"
#include "skin/painter.h"

namespace {

struct CursorKey {
    GameKey Key;
    CursorMove Move;
};
constexpr CursorKey CursorKeys[] = {
    {KeyLeft, CursorLeft},        {KeyRight, CursorRight},       {KeyUp, CursorUp},
    {KeyDown, CursorDown},        {KeyHome, CursorRowStart},     {KeyEnd, CursorRowEnd},
    {KeyPageUp, CursorColumnTop}, {KeyPageDown, CursorColumnEnd}};

// A key that moves the cursor shows it; the reader's focus goes where it stands.
void MoveCursor(CursorMove move) {
    bool moved = MoveBoardCursor(move);
    bool appeared = Game.Cursor.Shown == 0;
    Game.Cursor.Shown = 1;
    if (moved || appeared) {
        RepaintChangedCells();
    }
    FocusBoardCell(Game.Cursor.Col, Game.Cursor.Row);
}

// The cursor's cell is probed as a click there would be; a hidden cursor is only shown, so
// a probe never lands on a cell the player cannot see.
void ProbeAtCursor() {
    if (Game.Cursor.Shown == 0) {
        Game.Cursor.Shown = 1;
        RepaintChangedCells();
        FocusBoardCell(Game.Cursor.Col, Game.Cursor.Row);
        return;
    }
    if (Game.FoxesLeft != 0) {
        ShowProbe(Game.Cursor.Col, Game.Cursor.Row);
    }
}

} // namespace

bool OnKey(GameKey key) {
    // A probe or a tick holds the game (the end of a game's dialogs run inside one).
    if (Game.Busy != 0) {
        return false;
    }
    for (const CursorKey& c : CursorKeys) {
        if (c.Key == key) {
            MoveCursor(c.Move);
            PaceCellTimer();
            return true;
        }
    }
    switch (key) {
    case KeyProbe:
        ProbeAtCursor();
        break;
    case KeyMenu:
        OpenMenusByKeyboard();
        return true;
    case KeyHelp:
        ChooseHelp();
        return true;
    case KeyNewGame:
        ChooseNewGame();
        return true;
    case KeyQuit:
        ChooseExit();
        return true;
    default:
        return false;
    }
    PaceCellTimer();
    return true;
}

void HideBoardCursor() {
    if (Game.Cursor.Shown != 0) {
        Game.Cursor.Shown = 0;
        RepaintChangedCells();
    }
}
