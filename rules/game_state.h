// The state of one game: the board, the foxes, the counters, the generator and the deal.
#pragma once

#include <cstdint>

constexpr int32_t BoardColumns = 10;
constexpr int32_t BoardRows = 10;
constexpr int32_t FoxSlotCount = 9;
constexpr int32_t LowestLevel = 4;
constexpr int32_t HighestLevel = 9;

// Frame values of a cell: 0 closed, 1..8 the cover fading, 9..17 the content growing.
constexpr uint8_t FrameClosed = 0;
constexpr uint8_t FrameWaveRest = 9;
constexpr uint8_t FrameRecount = 10;
constexpr uint8_t FrameDone = 17;

// Bits of BoardCell::Flags; the other six bits are always 0.
constexpr uint8_t FlagWaveOpened = 0x01;  // opened by a wave and not probed since
constexpr uint8_t FlagCaughtShown = 0x02; // a fox's cell probed again after it had opened

struct BoardCell {
    uint8_t Count;   // free foxes in sight as last computed, 0..9
    uint8_t Frame;   // 0..17, see the Frame values above
    uint8_t Flags;   // FlagWaveOpened | FlagCaughtShown
    uint8_t Recount; // 1: the shown count is stale and the cell runs back to recount
};
static_assert(sizeof(BoardCell) == 4);

struct Fox {
    int32_t Col;
    int32_t Row;
    uint8_t Caught; // 0 free, 1 caught
};

// The keyboard's cursor on the board. It starts on cell (0, 0), hidden; a key that moves it
// shows it, and a use of the pointer on the board hides it again.
struct BoardCursor {
    int32_t Col;   // 0..BoardColumns-1
    int32_t Row;   // 0..BoardRows-1
    uint8_t Shown; // 1 once a key has moved it, 0 after the pointer is used on the board
};

// The one record of game globals. Board is [column][row], so it is stored column by column.
struct GameState {
    BoardCell Board[BoardColumns][BoardRows];
    Fox Foxes[FoxSlotCount];
    int32_t Level;     // foxes per game, 4..9
    int32_t MoveCount; // moves made in this game
    int32_t FoxesLeft; // foxes not yet caught
    char MovesText[20];
    char FoxesLeftText[20];
    uint8_t Busy;     // 1 while a probe or a tick runs
    uint8_t GameOver; // 1 once the end-of-game test has passed
    uint8_t CellTimerRunning;
    uint8_t CellTimerResting; // 1 while the running timer is stopped: no tick could change anything
    uint32_t RandomSeed;      // the state of GameRandom
    uint32_t CellTimerBeat;   // a TickCount at which the cell timer ticked: its phase
    BoardCursor Cursor;       // where a key's probe lands (rules/board_cursor.h)
};
static_assert(sizeof(GameState::Board) == 400);

extern GameState Game;

// What one deal, probe or tick changed, for the shell to show; the rules only decide.
struct GameChanges {
    bool Dealt;            // a new game: the whole window changed; the results table is read again
    bool MovesChanged;     // MovesText was rewritten
    bool FoxesLeftChanged; // FoxesLeftText was rewritten
    bool BoardChanged;     // the board is due to be shown again (its changed cells)
    bool Won;              // the end test passed just now and set GameOver: record the game
};

// The next draw of the game's generator, 0..bound-1 (0 for a bound of 0).
uint32_t GameRandom(uint32_t bound);

// Deals a new game for the current Level; the report says Dealt.
GameChanges NewGame();

// The fox slots a game uses: Level, held within 0..FoxSlotCount.
int32_t FoxSlotsInUse();
// Writes value as "%i" into one of the 20-character counter texts.
void FormatNumber(char (&text)[20], int32_t value);

int32_t CountFoxesInSight(int32_t col, int32_t row);
bool IsFoxAt(int32_t col, int32_t row);
int32_t CaughtFoxesAt(int32_t col, int32_t row);
