// The common controls and the two window classes: the main window and the About control.
#include "platform/win32/win32_layer.h"
// After <windows.h>, which it needs.
#include <commctrl.h>

HINSTANCE Instance = nullptr;

namespace {
constexpr WORD IconGroupId = 1;
LPCSTR IconGroup() {
    return MAKEINTRESOURCEA(IconGroupId);
}
} // namespace

void InitLayer() {
    if (Instance == nullptr) {
        Instance = GetModuleHandleA(nullptr);
    }
    // The Options dialog's up-down control lives in comctl32.
    InitCommonControls();
}

void RegisterLayerClasses(const char* mainClassName) {
    WNDCLASSEXA main{};
    main.cbSize = sizeof main;
    main.style = CS_HREDRAW | CS_VREDRAW;
    main.lpfnWndProc = MainWindowProc;
    main.hInstance = Instance;
    main.hIcon = LoadIconA(Instance, IconGroup());
    main.hIconSm =
        static_cast<HICON>(LoadImageA(Instance, IconGroup(), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    main.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    main.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    main.lpszClassName = mainClassName;
    RegisterClassExA(&main);

    // The control paints all of itself, so it has no background brush.
    WNDCLASSA about{};
    about.style = CS_HREDRAW | CS_VREDRAW;
    about.lpfnWndProc = AboutControlProc;
    about.hInstance = Instance;
    about.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    about.lpszClassName = AboutControlClass;
    RegisterClassA(&about);
}
