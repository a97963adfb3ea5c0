// The main window: its creation and placing, its window procedure, repaints, the cell
// timer, the pointer, the keys and minimizing and closing.
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_layer.h"
#include "shell/cell_timer.h"
#include "shell/commands.h"
#include "shell/main_window.h"

HWND MainWindow = nullptr;

namespace {

RECT NativeRect(const Rect& r) {
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

// False while the cell timer waits out the first delay of a wake, which is not its period.
bool CellTimerOnPeriod = true;

void Paint(HWND window) {
    PAINTSTRUCT paint{};
    PaintSurface surface{BeginPaint(window, &paint)};
    OnPaint(&surface);
    EndPaint(window, &paint);
}

} // namespace

Point PointFromLParam(LPARAM lParam) {
    uint32_t bits = static_cast<uint32_t>(lParam);
    return Point{static_cast<int16_t>(bits & 0xFFFFu), static_cast<int16_t>(bits >> 16)};
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is known from the first message on, before CreateWindowExA returns.
    if (MainWindow == nullptr && message == WM_NCCREATE) {
        MainWindow = window;
    }
    LRESULT result = 0;
    switch (message) {
    case WM_NCHITTEST:
        result = HitTest(PointerPosition()) == HitCaption ? HTCAPTION : HTCLIENT;
        break;
    case WM_MOUSEMOVE:
        OnPointerMove(PointFromLParam(lParam));
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnPointerPress(PointFromLParam(lParam));
        result = DefWindowProcA(window, message, wParam, lParam);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnPointerRelease(PointFromLParam(lParam));
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // A key the game takes goes no further: F10 would otherwise open the window menu.
        GameKey key{};
        bool repeat = (lParam & (1 << 30)) != 0; // the key was down already
        if (GameKeyOf(KeyPressOf(message, wParam), &key)) {
            // A held key probes once: the repeats of an Enter that closed a dialog are not
            // a probe of the board behind it.
            if ((key == KeyProbe && repeat) || OnKey(key)) {
                break;
            }
        }
        result = DefWindowProcA(window, message, wParam, lParam);
        break;
    }
    case WM_TIMER:
        if (wParam == CellTimerId) {
            if (!CellTimerOnPeriod) {
                // The same id replaces the timer: from this tick on, one every period.
                CellTimerOnPeriod = SetTimer(window, CellTimerId, CellTimerPeriodMs, nullptr) != 0;
            }
            OnCellTimer();
        }
        break;
    case WM_PAINT:
        Paint(window);
        break;
    case WM_ERASEBKGND:
        result = 1; // nothing is erased: every pixel comes from the back buffer
        break;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        result = DefWindowProcA(window, message, wParam, lParam);
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    default:
        result = DefWindowProcA(window, message, wParam, lParam);
        break;
    }
    if (message == WM_NCDESTROY && window == MainWindow) {
        MainWindow = nullptr;
    }
    return result;
}

// Fails when the class is not ours or not registered, or the window system refuses.
bool CreatePlatformWindow(const char* className, const char* title) {
    return CreateWindowExA(WS_EX_APPWINDOW | WS_EX_TOPMOST, className, title,
                           WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr, nullptr,
                           Instance, nullptr) != nullptr;
}

Size PrimaryScreenSize() {
    return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void PlaceMainWindow(Point position, Size size) {
    SetWindowPos(MainWindow, HWND_TOP, position.X, position.Y, size.Width, size.Height,
                 SWP_NOACTIVATE);
}

Rect MainWindowScreenRect() {
    RECT r{};
    GetWindowRect(MainWindow, &r);
    return Rect{r.left, r.top, r.right, r.bottom};
}

void ShowMainWindow() {
    ShowWindow(MainWindow, SW_SHOW);
}

// Without a main window (its creation failed, or it is gone) nothing is repainted: handed
// a null window, InvalidateRect would repaint every window on the desktop.
void RequestRepaint(const Rect* area) {
    if (MainWindow == nullptr) {
        return;
    }
    if (area == nullptr) {
        InvalidateRect(MainWindow, nullptr, FALSE);
        return;
    }
    RECT r = NativeRect(*area);
    InvalidateRect(MainWindow, &r, FALSE);
}

void UpdateNow() {
    if (MainWindow != nullptr) {
        UpdateWindow(MainWindow);
    }
}

bool SetCellTimer(uint32_t firstTickMs) {
    if (MainWindow == nullptr || SetTimer(MainWindow, CellTimerId, firstTickMs, nullptr) == 0) {
        return false;
    }
    CellTimerOnPeriod = firstTickMs == CellTimerPeriodMs;
    return true;
}

void KillCellTimer() {
    KillTimer(MainWindow, CellTimerId);
}

Point PointerPosition() {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(MainWindow, &p);
    return Point{p.x, p.y};
}

void CapturePointer() {
    SetCapture(MainWindow);
}
void ReleasePointer() {
    ReleaseCapture();
}

void MinimizeMainWindow() {
    SendMessageA(MainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}
// Posted, so that the handler that asks for it finishes with the window still there.
void CloseMainWindow() {
    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}
