// The game record, its random generator, the deal of a new game and the counting rule.
#include "rules/game_state.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "results/results_file.h"
#include "skin/painter.h"

GameState Game;

namespace {

constexpr uint32_t RandomMultiplier = 134775813;
constexpr uint32_t RandomIncrement = 1;

// Wide enough that no pair of 32-bit coordinates overflows.
int64_t Distance(int32_t a, int32_t b) {
    int64_t d = static_cast<int64_t>(a) - b;
    return d < 0 ? -d : d;
}

bool FoxStandsAt(const Fox& fox, int32_t col, int32_t row) {
    return fox.Col == col && fox.Row == row;
}

} // namespace

int32_t FoxSlotsInUse() {
    // Level is held within 4..9 by its setter; the clamp keeps a stray value from ever
    // reaching past the nine slots.
    if (Game.Level < 0) {
        return 0;
    }
    return Game.Level > FoxSlotCount ? FoxSlotCount : Game.Level;
}

void FormatNumber(char (&text)[20], int32_t value) {
    std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
}

void SeedGameRandom() {
    Game.RandomSeed = TickCount();
}

uint32_t GameRandom(uint32_t bound) {
    Game.RandomSeed = Game.RandomSeed * RandomMultiplier + RandomIncrement;
    return static_cast<uint32_t>((static_cast<uint64_t>(bound) * Game.RandomSeed) >> 32);
}

void NewGame() {
    SeedGameRandom();
    std::memset(Game.Board, 0, sizeof Game.Board);
    std::memset(Game.Foxes, 0, sizeof Game.Foxes);
    int32_t dealt = FoxSlotsInUse();
    Game.MoveCount = 0;
    Game.FoxesLeft = dealt;
    // The bound is 9, not 10: column 9 and row 9 never hold a fox.
    for (int32_t slot = 0; slot < dealt; ++slot) {
        Game.Foxes[slot].Col = static_cast<int32_t>(GameRandom(9));
        Game.Foxes[slot].Row = static_cast<int32_t>(GameRandom(9));
    }
    FormatNumber(Game.MovesText, Game.MoveCount);
    FormatNumber(Game.FoxesLeftText, Game.FoxesLeft);
    Game.GameOver = 0;
    RepaintArea(nullptr);
    LoadResults();
}

int32_t CountFoxesInSight(int32_t col, int32_t row) {
    int32_t seen = 0;
    for (int32_t slot = 0; slot < FoxSlotsInUse(); ++slot) {
        const Fox& fox = Game.Foxes[slot];
        if (fox.Caught != 0) {
            continue;
        }
        if (fox.Col == col || fox.Row == row || Distance(fox.Col, col) == Distance(fox.Row, row)) {
            ++seen;
        }
    }
    return seen;
}

bool IsFoxAt(int32_t col, int32_t row) {
    for (int32_t slot = 0; slot < FoxSlotsInUse(); ++slot) {
        if (FoxStandsAt(Game.Foxes[slot], col, row)) {
            return true;
        }
    }
    return false;
}

int32_t CaughtFoxesAt(int32_t col, int32_t row) {
    int32_t caught = 0;
    for (int32_t slot = 0; slot < FoxSlotsInUse(); ++slot) {
        if (FoxStandsAt(Game.Foxes[slot], col, row) && Game.Foxes[slot].Caught != 0) {
            ++caught;
        }
    }
    return caught;
}
