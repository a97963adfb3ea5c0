// What a screen reader says of the main window: the cells, the counters, the buttons.
#pragma once

#include <cstdint>
#include <string>

// What cell (col, row) shows, in a few words: "closed", "open" (opened by a wave, not yet
// probed), its count ("3"), or a fox ("fox caught, 2 in sight"). "" off the board.
std::string CellText(int32_t col, int32_t row);
// The counters as one line ("Moves 4, foxes 7").
std::string CountersText();
// The name of skin button index (0 File .. 4 Close), as its face shows it; "" outside 0..4.
const char* SkinButtonName(int32_t index);

// Remembers every cell's text and the counters' text as they stand; true when any of them
// differs from what was last remembered (the first call after start-up: always).
bool NoteReaderTexts();
