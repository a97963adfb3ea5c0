// The probe's steps that only the probe and its tests use.
#pragma once

#include <cstdint>

// Counts one move: MoveCount and MovesText.
void AddMove();
// Catches at most one free fox on the cell, then brings the board's counts up to date.
void CatchFoxAt(int32_t col, int32_t row);
