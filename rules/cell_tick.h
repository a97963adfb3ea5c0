// The cell timer and the animation step that moves every opened cell on by one frame.
#pragma once

#include <cstdint>

constexpr uint32_t CellTimerId = 769;
constexpr uint32_t CellTimerPeriodMs = 50;

void StartCellTimer();
void StopCellTimer();
// One animation step; the caller holds Busy.
void TickCells();
