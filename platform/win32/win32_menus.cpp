// Popup menus and message boxes, owned by the main window.
#include "platform/win32/win32_layer.h"

// Without TPM_RETURNCMD the chosen item arrives as WM_COMMAND to the main window, and from
// there at OnCommand, once the menu has closed.
MenuExit TrackPopupMenu(const MenuItem* items, int32_t count, Point screenPoint, bool byKeyboard) {
    (void)byKeyboard; // the first item is highlighted with keyboard play
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return MenuExitClosed;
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
    return MenuExitClosed;
}

MessageAnswer ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    bool question = kind == MessageQuestionYesNo;
    UINT style = question ? MB_ICONQUESTION | MB_YESNO : MB_ICONINFORMATION | MB_OK;
    int answer = MessageBoxA(MainWindow, text, caption, style);
    // Only Yes goes on; a question that could not be shown is a No.
    if (!question) {
        return AnswerOk;
    }
    return answer == IDYES ? AnswerYes : AnswerNo;
}
