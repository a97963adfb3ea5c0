// The animation step that moves every opened cell on by one frame and ends a game.
#pragma once

#include "rules/game_state.h"

// One animation step; the caller holds Busy. The report says BoardChanged when the scan met
// an unsettled cell, and Won on the one tick whose end test passed (GameOver is then set).
GameChanges TickCells();

// True when the next TickCells could change what the board shows or end the game: a cell
// still moves (frames 1 to 16, but for a wave-opened cell resting at 9, which the tick leaves
// as it is) or runs back to recount, or the end test would pass now and has not yet run.
bool CellsCanChange();
