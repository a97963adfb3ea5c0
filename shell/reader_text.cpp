// What a screen reader says of the main window: the cells, the counters, the buttons.
#include "shell/reader_text.h"

std::string CellText(int32_t col, int32_t row) {
    (void)col;
    (void)row;
    return ""; // filled in with the screen reader's board
}

std::string CountersText() {
    return "";
}

const char* SkinButtonName(int32_t index) {
    (void)index;
    return "";
}
