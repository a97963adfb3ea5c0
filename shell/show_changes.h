// What the rules report becomes repaint requests and, after a deal, the results file read
// again.
#pragma once

#include <cstdint>

#include "rules/game_state.h"

// After a deal: the whole window composed and asked for, then the results table read again
// from its file. Then the counters whose texts changed, and the board's changed cells. Only
// asks; the paint comes later.
void ShowChanges(const GameChanges& changes);
// The player's probe of cell (col, row), by pointer or key: shown, and its result said to a
// screen reader (the cell's new text; with a catch, the foxes left).
void ShowProbe(int32_t col, int32_t row);
// NewGame, shown.
void DealNewGame();
