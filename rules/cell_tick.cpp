// The cell timer and the tick that moves opened cells on, recounts stale ones and ends a game.
#include "rules/cell_tick.h"

#include "platform/platform.h"
#include "results/top10.h"
#include "rules/cell_beat.h"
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

void StartCellTimer() {
    Game.Busy = 0;
    if (Game.CellTimerRunning == 0) {
        Game.CellTimerBeat = TickCount();
        Game.CellTimerRunning = SetCellTimer(CellTimerPeriodMs) ? 1 : 0;
        Game.CellTimerResting = 0;
    }
}

void StopCellTimer() {
    if (Game.CellTimerRunning == 1) {
        Game.CellTimerRunning = 0;
        Game.CellTimerResting = 0;
        KillCellTimer();
    }
}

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

void LetCellTimerRest(bool rest) {
    if (Game.CellTimerRunning == 0 || (Game.CellTimerResting != 0) == rest) {
        return;
    }
    if (rest) {
        KillCellTimer();
        Game.CellTimerResting = 1;
        return;
    }
    // Woken on the beat it kept before the rest, so the frames come when they would have.
    uint32_t now = TickCount();
    uint32_t delay = DelayToNextBeat(now, Game.CellTimerBeat);
    if (SetCellTimer(delay)) {
        Game.CellTimerBeat = now + delay;
        Game.CellTimerResting = 0; // a timer that cannot be started again keeps resting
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
