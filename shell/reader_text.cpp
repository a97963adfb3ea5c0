// What a screen reader says of the main window: the cells, the counters, the buttons.
#include "shell/reader_text.h"

#include <cstring>
#include <utility>

#include "rules/game_state.h"
#include "skin/layout.h"

namespace {

constexpr const char* ButtonNames[SkinButtonCount] = {"File", "Options", "Help", "Minimize",
                                                      "Close"};

int32_t FoxesAt(int32_t col, int32_t row) {
    int32_t foxes = 0;
    for (int32_t slot = 0; slot < FoxSlotsInUse(); ++slot) {
        const Fox& fox = Game.Foxes[slot];
        foxes += fox.Col == col && fox.Row == row ? 1 : 0;
    }
    return foxes;
}

std::string FoxText(int32_t col, int32_t row, const BoardCell& cell) {
    int32_t caught = CaughtFoxesAt(col, row);
    int32_t foxes = FoxesAt(col, row);
    std::string text;
    if (caught == 0) {
        text = "fox";
    } else if (foxes == 1) {
        text = "fox caught";
    } else {
        text = std::to_string(caught) + " of " + std::to_string(foxes) + " foxes caught";
    }
    return text + ", " + std::to_string(cell.Count) + " in sight";
}

// A counter's text stops at its buffer's end even if the terminator is missing.
template <size_t N> std::string Shown(const char (&text)[N]) {
    return std::string(text, strnlen(text, N));
}

// The texts last noted, and whether there are any yet.
struct NotedTexts {
    bool Any;
    std::string Cells[BoardColumns][BoardRows];
    std::string Counters;
};
NotedTexts Noted;

} // namespace

std::string CellText(int32_t col, int32_t row) {
    if (col < 0 || col >= BoardColumns || row < 0 || row >= BoardRows) {
        return "";
    }
    const BoardCell& cell = Game.Board[col][row];
    if (cell.Frame == FrameClosed) {
        return "closed";
    }
    if (IsFoxAt(col, row)) {
        return FoxText(col, row, cell);
    }
    // A wave-opened cell shows no count of its own until it is probed.
    if ((cell.Flags & FlagWaveOpened) != 0) {
        return "open";
    }
    return std::to_string(cell.Count);
}

std::string CountersText() {
    return "Moves " + Shown(Game.MovesText) + ", foxes " + Shown(Game.FoxesLeftText);
}

const char* SkinButtonName(int32_t index) {
    return index >= 0 && index < SkinButtonCount ? ButtonNames[index] : "";
}

bool NoteReaderTexts() {
    bool changed = !Noted.Any;
    Noted.Any = true;
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            std::string text = CellText(col, row);
            if (text != Noted.Cells[col][row]) {
                Noted.Cells[col][row] = std::move(text);
                changed = true;
            }
        }
    }
    std::string counters = CountersText();
    if (counters != Noted.Counters) {
        Noted.Counters = std::move(counters);
        changed = true;
    }
    return changed;
}
