// The About box: dialog 101, its "coolabout" control and the ticks its ticker posts.
#include <atomic>

#include "about/about_dialog.h"
#include "platform/win32/win32_layer.h"

namespace {

constexpr int AboutTemplate = 101;

// The open About dialog and its showing; the ticker thread reads both to address its posts.
std::atomic<HWND> AboutDialog{nullptr};
std::atomic<uint32_t> OpenShowing{0};
HWND AboutControl = nullptr;

constexpr INT_PTR Handled = TRUE;
constexpr INT_PTR NotHandled = FALSE;

void Forget(HWND dialog) {
    if (AboutDialog.load() == dialog) {
        OpenShowing.store(0);
        AboutDialog.store(nullptr);
        AboutControl = nullptr;
    }
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        AboutControl = GetDlgItem(dialog, AboutControlId);
        RECT client{};
        GetClientRect(AboutControl, &client);
        // Known before the core resumes the ticker, so its first post finds the dialog.
        AboutDialog.store(dialog);
        OpenShowing.store(static_cast<uint32_t>(lParam));
        OnAboutInit(client.right, client.bottom);
        return Handled; // the focus goes to the first tab stop, the OK button
    }
    case WM_COMMAND:
        if (!ClosesAboutDialog(wParam)) {
            return NotHandled;
        }
        OnAboutClose();
        return Handled;
    case WM_ABOUT_TICK:
        OnAboutTick();
        return Handled;
    case WM_DESTROY:
        Forget(dialog);
        return NotHandled;
    default:
        return NotHandled;
    }
}

} // namespace

bool ClosesAboutDialog(WPARAM wParam) {
    // The notification code in the high word is not looked at.
    return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL;
}

LRESULT CALLBACK AboutControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        PaintSurface surface{BeginPaint(window, &paint)};
        OnAboutPaint(&surface);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the painting covers the whole control
    case WM_LBUTTONDOWN:
        OnAboutControlPress();
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RunAboutDialog(uint32_t showing) {
    DialogBoxParamA(Instance, MAKEINTRESOURCEA(AboutTemplate), MainWindow, AboutDialogProc,
                    static_cast<LPARAM>(showing));
}

void EndAboutDialog() {
    HWND dialog = AboutDialog.load();
    if (dialog != nullptr) {
        EndDialog(dialog, IDOK);
    }
}

void RequestAboutRepaint() {
    if (AboutControl != nullptr) {
        InvalidateRect(AboutControl, nullptr, FALSE);
    }
}

void FocusAboutControl() {
    if (AboutControl != nullptr) {
        SetFocus(AboutControl);
    }
}

bool PostAboutTick(uint32_t showing) {
    HWND dialog = AboutDialog.load();
    if (showing == 0 || OpenShowing.load() != showing || dialog == nullptr || !IsWindow(dialog)) {
        return false;
    }
    // The post's own result is not looked at: a tick the window system refuses (its queue is
    // full) is lost, and the ticker goes on with the next one.
    PostMessageA(dialog, WM_ABOUT_TICK, 0, 0);
    return true;
}
