// The Linux layer's accessibility (AT-SPI through Qt): a screen reader's view of the main window.
#include "platform/platform.h"

void FocusBoardCell(int32_t col, int32_t row) {
    (void)col;
    (void)row;
}

void ReaderTextsChanged() {}

void AnnounceToReader(const char* text) {
    (void)text;
}
