// The cell timer's control: start, stop, and the rest while no tick could change anything.
#include "shell/cell_timer.h"
#include "shell/cell_timer_internal.h"

#include "platform/platform.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "shell/cell_beat.h"
#include "skin/skin_buttons.h"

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

void PaceCellTimer() {
    if (Game.Busy != 0) {
        return; // mid-change: whoever holds Busy paces the timer once done
    }
    LetCellTimerRest(!CellsCanChange() && AllButtonsNormal());
}
