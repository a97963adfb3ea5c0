// Popup menus and message boxes, owned by the main window.
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_layer.h"

namespace {

// How the open menu is being left; set by the menu's key watch.
MenuExit Leaving = MenuExitClosed;
HHOOK MenuKeyWatch = nullptr;

// A popup menu without submenus does nothing with Left and Right; here they close it and
// say which way the player went, as in a menu bar.
LRESULT CALLBACK WatchMenuKeys(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_MENU && message != nullptr) {
        MenuExit exit = MenuExitOfKey(message->message, message->wParam);
        if (exit != MenuExitClosed) {
            Leaving = exit;
            EndMenu();
            return 1; // taken: the menu does not see the key
        }
    }
    return CallNextHookEx(MenuKeyWatch, code, wParam, lParam);
}

} // namespace

// Without TPM_RETURNCMD the chosen item arrives as WM_COMMAND to the main window, and from
// there at OnCommand, once the menu has closed.
MenuExit TrackPopupMenu(const MenuItem* items, int32_t count, Point screenPoint, bool byKeyboard) {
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
    if (byKeyboard) {
        // The menu's loop takes this Down as its first key: the first item is highlighted.
        PostMessageA(MainWindow, WM_KEYDOWN, VK_DOWN, 0);
    }
    Leaving = MenuExitClosed;
    MenuKeyWatch = SetWindowsHookExA(WH_MSGFILTER, WatchMenuKeys, nullptr, GetCurrentThreadId());
    BOOL shown = TrackPopupMenuEx(menu, 0, screenPoint.X, screenPoint.Y, MainWindow, nullptr);
    MSG posted{};
    if (!shown && byKeyboard &&
        PeekMessageA(&posted, MainWindow, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
        posted.wParam == VK_DOWN && posted.lParam == 0) {
        // No menu took the Down: the window must not see it as the player's key.
        PeekMessageA(&posted, MainWindow, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
    }
    if (MenuKeyWatch != nullptr) {
        UnhookWindowsHookEx(MenuKeyWatch);
        MenuKeyWatch = nullptr;
    }
    DestroyMenu(menu);
    return Leaving;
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
