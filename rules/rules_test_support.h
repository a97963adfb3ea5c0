// Small helpers for the rules' tests: a clean record with foxes placed by hand.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "rules/game_state.h"

struct FoxAt {
    int32_t Col;
    int32_t Row;
    bool Caught = false;
};

// A game in play with the given foxes, every cell closed and the fake cleared. Level is
// the number of foxes unless given.
inline void SetUpGame(std::initializer_list<FoxAt> foxes, int32_t level = -1) {
    ResetFake();
    std::memset(&Game, 0, sizeof Game);
    int32_t slot = 0;
    int32_t caught = 0;
    for (const FoxAt& fox : foxes) {
        Game.Foxes[slot] = Fox{fox.Col, fox.Row, static_cast<uint8_t>(fox.Caught ? 1 : 0)};
        caught += fox.Caught ? 1 : 0;
        ++slot;
    }
    Game.Level = level < 0 ? slot : level;
    Game.FoxesLeft = Game.Level - caught;
    FormatNumber(Game.MovesText, Game.MoveCount);
    FormatNumber(Game.FoxesLeftText, Game.FoxesLeft);
}

inline BoardCell& CellAt(int32_t col, int32_t row) {
    return Game.Board[col][row];
}

// The cells at frame 1 carrying FlagWaveOpened, as "col,row" texts in board order.
inline std::vector<std::string> WaveOpenedCells() {
    std::vector<std::string> cells;
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            const BoardCell& cell = Game.Board[col][row];
            if ((cell.Flags & FlagWaveOpened) != 0) {
                cells.push_back(std::to_string(col) + "," + std::to_string(row));
            }
        }
    }
    return cells;
}
