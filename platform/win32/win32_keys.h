// The game's keys among key-down messages, in the main window and in its menus; open to the
// tests.
#pragma once

#include "platform/win32/win32_layer.h"
#include "shell/keyboard.h"

// A key-down message as the main window gets it, with the modifiers held at that moment.
struct KeyPress {
    UINT Message; // WM_KEYDOWN, or WM_SYSKEYDOWN for F10 and anything with Alt
    WPARAM VirtualKey;
    bool Control;
    bool Alt;
    bool Shift;
};

// The game's key for a key press, if it is one. Keys with modifiers other than those named
// are left to the system (Alt+F4, Alt+Space, AltGr, Shift+F10).
bool GameKeyOf(const KeyPress& down, GameKey* key);

// The key press of a main window message, with the modifiers read from the keyboard's state
// as of that message.
KeyPress KeyPressOf(UINT message, WPARAM wParam);

// Which way a key pressed in an open popup menu leaves it: Left and Right to the
// neighbouring skin button's menu or dialog, MenuExitClosed for the keys the menu keeps.
MenuExit MenuExitOfKey(UINT message, WPARAM virtualKey);
