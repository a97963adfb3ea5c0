// The player's probe of a cell: counting moves, catching foxes, the opening wave, the end test.
#include "rules/probe.h"

#include "platform/platform.h"
#include "rules/game_state.h"
#include "skin/layout.h"
#include "skin/painter.h"

namespace {

bool IsOnBoard(int32_t col, int32_t row) {
    return col >= 0 && col < BoardColumns && row >= 0 && row < BoardRows;
}

// A wave opens only closed cells; anything already open is left as it is.
void OpenByWave(int32_t col, int32_t row) {
    BoardCell& cell = Game.Board[col][row];
    if (cell.Frame == FrameClosed) {
        cell.Flags |= FlagWaveOpened;
        cell.Frame = 1;
    }
}

// One diagonal ray from the neighbour of (col, row) outward to the edge of the board.
void OpenRay(int32_t col, int32_t row, int32_t stepCol, int32_t stepRow) {
    for (int32_t c = col + stepCol, r = row + stepRow; IsOnBoard(c, r);
         c += stepCol, r += stepRow) {
        OpenByWave(c, r);
    }
}

// Catches the first free fox on the cell in slot order; false when none is left there.
bool CatchOneFox(int32_t col, int32_t row) {
    for (int32_t slot = 0; slot < FoxSlotsInUse(); ++slot) {
        Fox& fox = Game.Foxes[slot];
        if (fox.Col != col || fox.Row != row || fox.Caught != 0) {
            continue;
        }
        fox.Caught = 1;
        // A catch on a cell that had already opened is a move of its own.
        if (Game.Board[col][row].Frame > 1) {
            AddMove();
        }
        --Game.FoxesLeft;
        FormatNumber(Game.FoxesLeftText, Game.FoxesLeft);
        RequestRepaint(&FoxesLeftRect);
        return true;
    }
    return false;
}

// After a catch: fox cells take their new count at once, shown digits that went stale run
// back to be recounted by the tick.
void RefreshCounts() {
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            BoardCell& cell = Game.Board[col][row];
            int32_t seen = CountFoxesInSight(col, row);
            if (seen != cell.Count && IsFoxAt(col, row)) {
                cell.Count = static_cast<uint8_t>(seen);
                if (seen == 0) {
                    OpenWave(col, row);
                }
            }
            seen = CountFoxesInSight(col, row);
            if (seen != cell.Count && !IsFoxAt(col, row) && cell.Frame > FrameWaveRest) {
                cell.Recount = 1;
            }
        }
    }
}

} // namespace

void ProbeCell(int32_t col, int32_t row) {
    // The shell passes only cells of the board; anything else would index past it.
    if (!IsOnBoard(col, row)) {
        return;
    }
    int32_t seen = CountFoxesInSight(col, row);
    if (seen == 0) {
        OpenWave(col, row);
    }
    Game.Busy = 1;
    BoardCell& cell = Game.Board[col][row];
    cell.Count = static_cast<uint8_t>(seen);
    if (cell.Frame == FrameClosed) {
        cell.Frame = 1;
        AddMove();
    } else if ((cell.Flags & FlagWaveOpened) != 0) {
        AddMove();
    }
    cell.Flags &= static_cast<uint8_t>(~FlagWaveOpened);
    bool repaintBoard = false;
    if (IsFoxAt(col, row)) {
        if (cell.Frame > 1) {
            // Showing the caught count of an opened fox cell costs one move, once.
            if ((cell.Flags & FlagCaughtShown) == 0) {
                AddMove();
            }
            cell.Flags |= FlagCaughtShown;
            repaintBoard = true;
        }
        CatchFoxAt(col, row);
    }
    if (repaintBoard) {
        RepaintChangedCells();
    }
    Game.Busy = 0;
}

void AddMove() {
    ++Game.MoveCount;
    FormatNumber(Game.MovesText, Game.MoveCount);
    RequestRepaint(&MovesTextRect);
}

void CatchFoxAt(int32_t col, int32_t row) {
    if (!IsOnBoard(col, row)) {
        return;
    }
    CatchOneFox(col, row);
    RefreshCounts();
}

void OpenWave(int32_t col, int32_t row) {
    if (!IsOnBoard(col, row)) {
        return;
    }
    for (int32_t r = 0; r < BoardRows; ++r) {
        OpenByWave(col, r);
    }
    for (int32_t c = 0; c < BoardColumns; ++c) {
        OpenByWave(c, row);
    }
    OpenRay(col, row, 1, -1);
    OpenRay(col, row, -1, -1);
    OpenRay(col, row, 1, 1);
    OpenRay(col, row, -1, 1);
}

bool EndTestPasses() {
    if (Game.FoxesLeft != 0) {
        return false;
    }
    for (int32_t slot = 0; slot < FoxSlotsInUse(); ++slot) {
        const Fox& fox = Game.Foxes[slot];
        if (!IsOnBoard(fox.Col, fox.Row) || Game.Board[fox.Col][fox.Row].Frame != FrameDone) {
            return false;
        }
    }
    for (const auto& column : Game.Board) {
        for (const BoardCell& cell : column) {
            if (cell.Recount != 0) {
                return false;
            }
            bool waveOpened = (cell.Flags & FlagWaveOpened) != 0;
            if (!waveOpened && cell.Frame >= 1 && cell.Frame < FrameDone) {
                return false;
            }
        }
    }
    return true;
}

bool IsGameWon() {
    if (!EndTestPasses()) {
        return false;
    }
    Game.GameOver = 1;
    return true;
}
