// The table of best results, its scrambled file image and loading and saving it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int32_t ResultTableCount = 6; // levels 4..9
constexpr int32_t ResultRowCount = 10;  // ranks 1..10
constexpr int32_t ResultNameSize = 65;
constexpr int32_t EmptyRowMoves = 100;

struct ResultEntry {
    char Name[ResultNameSize]; // zero-terminated; bytes after the terminator mean nothing
    uint8_t Filler[3];         // never interpreted
    int32_t Moves;             // little-endian in the file
};
static_assert(sizeof(ResultEntry) == 72);

struct ResultsTableBlock {
    ResultEntry Rows[ResultTableCount][ResultRowCount];
};
static_assert(sizeof(ResultsTableBlock) == 4320);

extern ResultsTableBlock ResultsTable;
// The full path of the results file, set at start-up.
extern std::string ResultsPath;
// Set at start-up when the file at ResultsPath is only shown: it lies where others could
// change it and the player has no folder of their own. It is then never made or written.
extern bool ResultsReadOnly;
// The one-byte mask of the file, a build setting.
extern const uint8_t ResultsMask;

// A row's name: up to its terminator, or all 65 bytes when the field holds none.
std::string_view EntryName(const ResultEntry& row);

void LoadResults();
// Writes the table's file image over the start of the file, leaving the table as it is.
// True only when it landed; false when it was skipped (the table did not come from the
// file, the file is only shown, there is no path) or could not be written.
bool SaveResults();
