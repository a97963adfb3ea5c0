// The Windows layer's accessibility (none yet): a screen reader's view of the main window.
// A Windows screen reader would take an IAccessible tree (MSAA) or a UI Automation provider
// answered from WM_GETOBJECT, with the core's reader texts; until then the keyboard is all.
#include "platform/platform.h"

void FocusBoardCell(int32_t col, int32_t row) {
    (void)col;
    (void)row;
}

void ReaderTextsChanged() {}

void AnnounceToReader(const char* text) {
    (void)text;
}
