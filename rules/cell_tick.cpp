// The cell timer and the tick that moves opened cells on, recounts stale ones and ends a game.
#include "rules/cell_tick.h"

#include "platform/platform.h"
#include "results/top10.h"
#include "rules/game_state.h"
#include "rules/probe.h"
#include "skin/layout.h"
#include "skin/painter.h"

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

} // namespace

void StartCellTimer() {
    Game.Busy = 0;
    if (Game.CellTimerRunning == 0) {
        Game.CellTimerRunning = SetCellTimer() ? 1 : 0;
    }
}

void StopCellTimer() {
    if (Game.CellTimerRunning == 1) {
        Game.CellTimerRunning = 0;
        KillCellTimer();
    }
}

void TickCells() {
    bool changed = false;
    // Rows first, then columns: a wave started by a recount moves the cells the scan has
    // still to reach in this same tick.
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t col = 0; col < BoardColumns; ++col) {
            changed = TickCell(col, row) || changed;
        }
    }
    if (changed) {
        RepaintChangedCells();
        UpdateNow();
    }
    if (Game.GameOver == 0 && IsGameWon()) {
        RecordResult();
    }
}
