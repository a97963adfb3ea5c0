// The cell timer and the animation step that moves every opened cell on by one frame.
#pragma once

#include <cstdint>

constexpr uint32_t CellTimerPeriodMs = 50;

void StartCellTimer();
void StopCellTimer();
// One animation step; the caller holds Busy.
void TickCells();

// True when the next TickCells could change what the board shows or end the game: a cell
// still moves (frames 1 to 16, but for a wave-opened cell resting at 9, which the tick leaves
// as it is) or runs back to recount, or the end test would pass now and has not yet run.
bool CellsCanChange();
// The running cell timer rests (rest) or runs again (!rest): a rest stops the platform's
// timer, so the idle program wakes for nothing; waking starts it again, its first tick one
// period later. Nothing while no timer runs. The caller decides that no tick could change
// anything, which is what makes the rest invisible.
void LetCellTimerRest(bool rest);
