// One tick of each kind of cell: the rules' tests check the cell and the report, the shell's
// the areas asked for.
#pragma once

#include <cstdint>

#include "rules/game_state.h"

struct TickCase {
    const char* Name;
    int32_t Col;
    int32_t Row;
    BoardCell Before;
    BoardCell After;
    bool Moving; // the board is due, and painted at once
    bool Asks;   // the cell's picture changed, so its area is asked for
    bool Wave;
};

// With one free fox at (0, 0): (0, 5) sees it, (3, 8) sees none.
constexpr uint8_t TickW = FlagWaveOpened;
constexpr uint8_t TickS = FlagCaughtShown;
inline constexpr TickCase TickCases[] = {
    {"closed", 0, 5, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false, false},
    {"wave-opened rising from 1", 0, 5, {0, 1, TickW, 0}, {0, 2, TickW, 0}, true, true, false},
    {"wave-opened rising from 8", 0, 5, {0, 8, TickW, 0}, {0, 9, TickW, 0}, true, true, false},
    {"wave-opened at rest", 0, 5, {0, 9, TickW, 0}, {0, 9, TickW, 0}, true, false, false},
    {"probed rising from 1", 0, 5, {1, 1, 0, 0}, {1, 2, 0, 0}, true, true, false},
    {"probed reaching 10 refreshes the count",
     0,
     5,
     {0, 9, 0, 0},
     {1, 10, 0, 0},
     true,
     true,
     false},
    {"a refresh to 0 at 10 sends no wave", 3, 8, {4, 9, 0, 0}, {0, 10, 0, 0}, true, true, false},
    {"probed past 10 keeps its count", 0, 5, {4, 10, 0, 0}, {4, 11, 0, 0}, true, true, false},
    {"probed reaching 17", 0, 5, {1, 16, 0, 0}, {1, 17, 0, 0}, true, true, false},
    {"a fox's cell showing its catches rises",
     0,
     5,
     {1, 5, TickS, 0},
     {1, 6, TickS, 0},
     true,
     true,
     false},
    {"settled", 0, 5, {1, 17, 0, 0}, {1, 17, 0, 0}, false, false, false},
    {"running back from 17", 0, 5, {3, 17, 0, 1}, {3, 16, 0, 1}, true, true, false},
    {"running back from 10", 0, 5, {3, 10, 0, 1}, {3, 9, 0, 1}, true, true, false},
    {"recount due", 0, 5, {3, 9, 0, 1}, {1, 9, 0, 0}, true, true, false},
    {"a recount to 0 sends a wave", 3, 8, {3, 9, 0, 1}, {0, 9, 0, 0}, true, true, true},
};
