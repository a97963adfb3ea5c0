// What the rules report becomes repaint requests and, after a deal, the results file read
// again.
#pragma once

#include "rules/game_state.h"

// After a deal: the whole window composed and asked for, then the results table read again
// from its file. Then the counters whose texts changed, and the board's changed cells. Only
// asks; the paint comes later.
void ShowChanges(const GameChanges& changes);
// NewGame, shown.
void DealNewGame();
