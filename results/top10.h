// Ranking a finished game, the player's name and the Top 10 table.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int32_t PlayerNameCapacity = 63; // 62 bytes and a terminator
extern char PlayerName[PlayerNameCapacity];

struct ResultEntry;
// The ten rows of the current Level's table, or null when Level has no table.
ResultEntry* CurrentTable();

// The place 1..10 the current game earns in the table of the current Level, or 0.
int32_t FindRank();
// Puts MoveCount and PlayerName into rank k (1..10) of the current table, moving the
// worse rows down by one place.
void InsertResult(int32_t rank);

constexpr int32_t Top10Width = 320;
void FillTop10RowRects();
