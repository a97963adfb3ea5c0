// The main window: its creation and placing, its messages routed to the core's message
// table, repaints, the cell timer, the pointer and minimizing and closing.
#include "platform/win32/win32_layer.h"
#include "rules/cell_tick.h"
#include "shell/main_window.h"

HWND MainWindow = nullptr;

namespace {

// The window system's messages as the core's main-window messages.
struct MessageRoute {
    UINT Native;
    MainMessage Core;
};
constexpr MessageRoute Routes[] = {{WM_NCHITTEST, MsgHitTest},
                                   {WM_MOUSEMOVE, MsgPointerMove},
                                   {WM_LBUTTONDOWN, MsgLeftDown},
                                   {WM_RBUTTONDOWN, MsgRightDown},
                                   {WM_LBUTTONUP, MsgLeftUp},
                                   {WM_RBUTTONUP, MsgRightUp},
                                   {WM_TIMER, MsgTimer},
                                   {WM_PAINT, MsgPaint},
                                   {WM_ERASEBKGND, MsgEraseBackground},
                                   {WM_COMMAND, MsgCommand},
                                   {WM_DESTROY, MsgDestroy}};

MainMessage CoreMessage(UINT message) {
    for (const MessageRoute& route : Routes) {
        if (route.Native == message) {
            return route.Core;
        }
    }
    return MsgOther;
}

RECT NativeRect(const Rect& r) {
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

MainWindowResult Paint(HWND window, WPARAM wParam) {
    PAINTSTRUCT paint{};
    PaintSurface surface{BeginPaint(window, &paint)};
    MainWindowResult result =
        MainWindowProc(MsgPaint, static_cast<uint32_t>(wParam), Point{0, 0}, &surface);
    EndPaint(window, &paint);
    return result;
}

} // namespace

LRESULT CALLBACK MainWindowNativeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is known from the first message on, before CreateWindowExA returns.
    if (MainWindow == nullptr && message == WM_NCCREATE) {
        MainWindow = window;
    }
    MainMessage core = CoreMessage(message);
    MainWindowResult result{0, true};
    if (core == MsgPaint) {
        result = Paint(window, wParam);
    } else if (core != MsgOther) {
        result = MainWindowProc(core, static_cast<uint32_t>(wParam),
                                PointFromLParam(static_cast<int32_t>(lParam)), nullptr);
    }
    LRESULT answer = result.RunDefault ? DefWindowProcA(window, message, wParam, lParam)
                                       : static_cast<LRESULT>(result.Value);
    if (message == WM_NCDESTROY && window == MainWindow) {
        MainWindow = nullptr;
    }
    return answer;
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
void RequestRepaint(const Rect* area, bool erase) {
    if (MainWindow == nullptr) {
        return;
    }
    if (area == nullptr) {
        InvalidateRect(MainWindow, nullptr, erase ? TRUE : FALSE);
        return;
    }
    RECT r = NativeRect(*area);
    InvalidateRect(MainWindow, &r, erase ? TRUE : FALSE);
}

void UpdateNow() {
    if (MainWindow != nullptr) {
        UpdateWindow(MainWindow);
    }
}

bool SetCellTimer() {
    return MainWindow != nullptr &&
           SetTimer(MainWindow, CellTimerId, CellTimerPeriod, nullptr) != 0;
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

void PostMinimize() {
    PostMessageA(MainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}
void SendMinimize() {
    SendMessageA(MainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}
void PostClose() {
    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}
void SendClose() {
    SendMessageA(MainWindow, WM_CLOSE, 0, 0);
}
