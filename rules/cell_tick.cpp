// The tick that moves opened cells on, recounts stale ones and ends a game.
#include "rules/cell_tick.h"

#include "rules/game_state.h"
#include "rules/probe.h"

namespace {

// One cell's share of a tick; true when the cell is unsettled and the board must repaint.
bool TickCell(int32_t col, int32_t row) {
    BoardCell& cell = Game.Board[col][row];
    if (cell.Recount != 0) {
        if (cell.Frame > FrameWaveRest) {
            --cell.Frame;
        } else {
            int32_t seen = CountFoxesInSight(col, row);
            cell.Count = static_cast<uint8_t>(seen);
            cell.Recount = 0;
            if (seen == 0) {
                OpenWave(col, row);
            }
        }
        return true;
    }
    if (cell.Frame < 1 || cell.Frame >= FrameDone) {
        return false;
    }
    // A wave-opened cell rests at 9 until it is probed, but still counts as unsettled.
    if ((cell.Flags & FlagWaveOpened) == 0 || cell.Frame < FrameWaveRest) {
        ++cell.Frame;
    }
    // The digit starts to show at 10: refresh it, without a wave even when it reads 0.
    if (cell.Frame == FrameRecount) {
        cell.Count = static_cast<uint8_t>(CountFoxesInSight(col, row));
    }
    return true;
}

// A tick leaves a wave-opened cell resting at 9 exactly as it is; every other cell between
// 1 and 16 moves a frame.
bool CellMoves(const BoardCell& cell) {
    if (cell.Recount != 0) {
        return true;
    }
    if (cell.Frame < 1 || cell.Frame >= FrameDone) {
        return false;
    }
    return (cell.Flags & FlagWaveOpened) == 0 || cell.Frame != FrameWaveRest;
}

} // namespace

bool CellsCanChange() {
    for (const auto& column : Game.Board) {
        for (const BoardCell& cell : column) {
            if (CellMoves(cell)) {
                return true;
            }
        }
    }
    return Game.GameOver == 0 && EndTestPasses();
}

GameChanges TickCells() {
    GameChanges changes{};
    // Rows first, then columns: a wave started by a recount moves the cells the scan has
    // still to reach in this same tick.
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t col = 0; col < BoardColumns; ++col) {
            changes.BoardChanged = TickCell(col, row) || changes.BoardChanged;
        }
    }
    // The shell shows the board before it records the game: the end test changes nothing
    // that is painted.
    changes.Won = Game.GameOver == 0 && IsGameWon();
    return changes;
}
