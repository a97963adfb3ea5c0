// The browser layer's accessibility (the page's ARIA grid): a screen reader's view of the main
// window.
#include "platform/platform.h"

void FocusBoardCell(int32_t col, int32_t row) {
    (void)col;
    (void)row;
}

void ReaderTextsChanged() {}

void AnnounceToReader(const char* text) {
    (void)text;
}
