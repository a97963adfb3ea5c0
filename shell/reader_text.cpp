// What a screen reader says of the main window: the cells, the counters, the buttons.
#include "shell/reader_text.h"

#include "rules/game_state.h"

namespace {

// True as soon as one caught fox stands on the cell, even if a free one shares it. The second
// bound keeps the scan inside the array should Level ever exceed FoxSlotCount.
bool CaughtFoxAt(int32_t col, int32_t row) {
    for (int32_t i = 0; i < Game.Level && i < FoxSlotCount; ++i) {
        const Fox& fox = Game.Foxes[i];
        if (fox.Caught != 0 && fox.Col == col && fox.Row == row) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string CellText(int32_t col, int32_t row) {
    // Checked before Board is indexed, so any pair of numbers may be passed in.
    if (col < 0 || col >= BoardColumns || row < 0 || row >= BoardRows) {
        return "";
    }
    const BoardCell& cell = Game.Board[col][row];
    // Comes before the fox test, so a closed cell gives away nothing about what lies under it.
    if (cell.Frame == FrameClosed) {
        return "closed";
    }
    if (CaughtFoxAt(col, row)) {
        return "fox caught";
    }
    return std::to_string(cell.Count);
}

std::string CountersText() {
    return std::string("Moves ") + Game.MovesText + ", foxes " + Game.FoxesLeftText;
}

const char* SkinButtonName(int32_t index) {
    static const char* const Names[] = {"File", "Options", "Help", "Minimize", "Close"};
    // The bound must match the number of entries in Names.
    if (index < 0 || index >= 5) {
        return "";
    }
    return Names[index];
}
