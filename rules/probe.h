// The player's probe of a cell, catching foxes, the opening wave and the end-of-game test.
#pragma once

#include <cstdint>

#include "rules/game_state.h"

// The player's probe of a cell of the board; the report says which counters changed and
// whether the board is due (a fox's cell now shows its caught count). A probe that only
// opens cells leaves their showing to the ticks.
GameChanges ProbeCell(int32_t col, int32_t row);
void OpenWave(int32_t col, int32_t row);
// True, and GameOver set, once every fox is caught and the board has settled.
bool IsGameWon();
// The same test, without setting GameOver.
bool EndTestPasses();
