// The game's keys among key-down messages, in the main window and in its menus.
#include "platform/win32/win32_keys.h"

namespace {

struct KeyBinding {
    UINT Message;
    WPARAM VirtualKey;
    bool Control;
    GameKey Key;
};

// F10 is a system key: Windows sends it as WM_SYSKEYDOWN, without Alt.
constexpr KeyBinding Bindings[] = {
    {WM_KEYDOWN, VK_LEFT, false, KeyLeft},    {WM_KEYDOWN, VK_RIGHT, false, KeyRight},
    {WM_KEYDOWN, VK_UP, false, KeyUp},        {WM_KEYDOWN, VK_DOWN, false, KeyDown},
    {WM_KEYDOWN, VK_HOME, false, KeyHome},    {WM_KEYDOWN, VK_END, false, KeyEnd},
    {WM_KEYDOWN, VK_PRIOR, false, KeyPageUp}, {WM_KEYDOWN, VK_NEXT, false, KeyPageDown},
    {WM_KEYDOWN, VK_SPACE, false, KeyProbe},  {WM_KEYDOWN, VK_RETURN, false, KeyProbe},
    {WM_KEYDOWN, VK_F1, false, KeyHelp},      {WM_SYSKEYDOWN, VK_F10, false, KeyMenu},
    {WM_KEYDOWN, 'N', true, KeyNewGame},      {WM_KEYDOWN, 'Q', true, KeyQuit},
};

bool Held(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

} // namespace

bool GameKeyOf(const KeyPress& down, GameKey* key) {
    if (down.Alt || down.Shift) {
        return false;
    }
    for (const KeyBinding& binding : Bindings) {
        if (binding.Message == down.Message && binding.VirtualKey == down.VirtualKey &&
            binding.Control == down.Control) {
            *key = binding.Key;
            return true;
        }
    }
    return false;
}

KeyPress KeyPressOf(UINT message, WPARAM wParam) {
    return KeyPress{message, wParam, Held(VK_CONTROL), Held(VK_MENU), Held(VK_SHIFT)};
}

MenuExit MenuExitOfKey(UINT message, WPARAM virtualKey) {
    if (message != WM_KEYDOWN) {
        return MenuExitClosed;
    }
    if (virtualKey == VK_LEFT) {
        return MenuExitLeft;
    }
    return virtualKey == VK_RIGHT ? MenuExitRight : MenuExitClosed;
}
