// Popup menus and message boxes, owned by the main window.
#include "platform/win32/win32_layer.h"

// Without TPM_RETURNCMD the chosen item arrives as WM_COMMAND to the main window, and from
// there at OnCommand, once the menu has closed.
void TrackPopupMenu(const MenuItem* items, int32_t count, Point screenPoint) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (items[i].Id == 0) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu, MF_STRING, items[i].Id, items[i].Text);
        }
    }
    TrackPopupMenuEx(menu, 0, screenPoint.X, screenPoint.Y, MainWindow, nullptr);
    DestroyMenu(menu);
}

int32_t ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    UINT style =
        kind == MessageQuestionYesNo ? MB_ICONQUESTION | MB_YESNO : MB_ICONINFORMATION | MB_OK;
    int answer = MessageBoxA(MainWindow, text, caption, style);
    // IDOK, IDYES and IDNO are the core's answers; a box that could not be shown is a No.
    if (answer == IDOK || answer == IDYES || answer == IDNO) {
        return answer;
    }
    return kind == MessageQuestionYesNo ? AnswerNo : AnswerOk;
}
