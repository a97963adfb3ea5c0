// The cell timer's control: made at start-up, ended with the window, resting while no tick
// could change anything.
#pragma once

#include <cstdint>

constexpr uint32_t CellTimerPeriodMs = 50;

// Clears Busy and makes the timer unless it runs already; CellTimerRunning says whether it
// does.
void StartCellTimer();
// Ends a running timer; nothing otherwise.
void StopCellTimer();

// Lets the cell timer rest while no tick could change anything (no cell moves, no recount
// is pending, the end test has settled for this board, every button is normal) and wakes
// it as soon as one could. The pointer and command handlers call it once they are done, so
// a rest never shows: a resting timer misses only ticks that would have changed nothing.
void PaceCellTimer();
