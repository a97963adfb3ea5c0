// Tests of the main window's keys: which key-down messages are the game's keys.
#include <gtest/gtest.h>

#include "platform/win32/win32_keys.h"

namespace {

struct KeyCase {
    const char* Name;
    KeyPress Press;
    bool Taken;
    GameKey Key;
};

constexpr bool Ctrl = true;
constexpr bool Alt = true;
constexpr bool Shift = true;

TEST(Win32Keys, KeyDownsBecomeTheGamesKeys) {
    const KeyCase cases[] = {
        {"Left", {WM_KEYDOWN, VK_LEFT, false, false, false}, true, KeyLeft},
        {"Right", {WM_KEYDOWN, VK_RIGHT, false, false, false}, true, KeyRight},
        {"Up", {WM_KEYDOWN, VK_UP, false, false, false}, true, KeyUp},
        {"Down", {WM_KEYDOWN, VK_DOWN, false, false, false}, true, KeyDown},
        {"Home", {WM_KEYDOWN, VK_HOME, false, false, false}, true, KeyHome},
        {"End", {WM_KEYDOWN, VK_END, false, false, false}, true, KeyEnd},
        {"Page Up", {WM_KEYDOWN, VK_PRIOR, false, false, false}, true, KeyPageUp},
        {"Page Down", {WM_KEYDOWN, VK_NEXT, false, false, false}, true, KeyPageDown},
        {"Space", {WM_KEYDOWN, VK_SPACE, false, false, false}, true, KeyProbe},
        {"Enter", {WM_KEYDOWN, VK_RETURN, false, false, false}, true, KeyProbe},
        {"F1", {WM_KEYDOWN, VK_F1, false, false, false}, true, KeyHelp},
        {"F10, a system key", {WM_SYSKEYDOWN, VK_F10, false, false, false}, true, KeyMenu},
        {"Ctrl+N", {WM_KEYDOWN, 'N', Ctrl, false, false}, true, KeyNewGame},
        {"Ctrl+Q", {WM_KEYDOWN, 'Q', Ctrl, false, false}, true, KeyQuit},

        {"N alone", {WM_KEYDOWN, 'N', false, false, false}, false, KeyLeft},
        {"Q alone", {WM_KEYDOWN, 'Q', false, false, false}, false, KeyLeft},
        {"AltGr+N is Ctrl and Alt", {WM_KEYDOWN, 'N', Ctrl, Alt, false}, false, KeyLeft},
        {"Ctrl+Shift+N", {WM_KEYDOWN, 'N', Ctrl, false, Shift}, false, KeyLeft},
        {"Ctrl+Left", {WM_KEYDOWN, VK_LEFT, Ctrl, false, false}, false, KeyLeft},
        {"Shift+Space", {WM_KEYDOWN, VK_SPACE, false, false, Shift}, false, KeyLeft},
        {"Alt+F4 stays the system's", {WM_SYSKEYDOWN, VK_F4, false, Alt, false}, false, KeyLeft},
        {"Alt+F10", {WM_SYSKEYDOWN, VK_F10, false, Alt, false}, false, KeyLeft},
        {"Shift+F10", {WM_SYSKEYDOWN, VK_F10, false, false, Shift}, false, KeyLeft},
        {"Alt+Space", {WM_SYSKEYDOWN, VK_SPACE, false, Alt, false}, false, KeyLeft},
        {"an arrow as a system key", {WM_SYSKEYDOWN, VK_LEFT, false, Alt, false}, false, KeyLeft},
        {"a key's release", {WM_KEYUP, VK_SPACE, false, false, false}, false, KeyLeft},
        {"Tab", {WM_KEYDOWN, VK_TAB, false, false, false}, false, KeyLeft},
        {"Escape", {WM_KEYDOWN, VK_ESCAPE, false, false, false}, false, KeyLeft},
        {"the keypad's 4", {WM_KEYDOWN, VK_NUMPAD4, false, false, false}, false, KeyLeft},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GameKey key = KeyQuit == c.Key ? KeyLeft : KeyQuit; // not the expected one
        EXPECT_EQ(GameKeyOf(c.Press, &key), c.Taken);
        if (c.Taken) {
            EXPECT_EQ(key, c.Key);
        }
    }
}

// Modifiers are read as the keyboard's state was when the message was sent.
TEST(Win32Keys, AMessagesModifiersComeFromTheKeyboardsState) {
    BYTE saved[256] = {};
    ASSERT_TRUE(GetKeyboardState(saved));
    const struct {
        int VirtualKey;
        bool Control, Alt, Shift;
    } cases[] = {{0, false, false, false},
                 {VK_CONTROL, true, false, false},
                 {VK_MENU, false, true, false},
                 {VK_SHIFT, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.VirtualKey);
        BYTE state[256] = {};
        if (c.VirtualKey != 0) {
            state[c.VirtualKey] = 0x80;
        }
        ASSERT_TRUE(SetKeyboardState(state));
        KeyPress press = KeyPressOf(WM_KEYDOWN, 'N');
        EXPECT_EQ(press.Message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(press.VirtualKey, static_cast<WPARAM>('N'));
        EXPECT_EQ(press.Control, c.Control);
        EXPECT_EQ(press.Alt, c.Alt);
        EXPECT_EQ(press.Shift, c.Shift);
    }
    SetKeyboardState(saved);
}

TEST(Win32Keys, OnlyLeftAndRightLeaveAMenu) {
    const struct {
        UINT Message;
        WPARAM VirtualKey;
        MenuExit Exit;
    } cases[] = {{WM_KEYDOWN, VK_LEFT, MenuExitLeft},     {WM_KEYDOWN, VK_RIGHT, MenuExitRight},
                 {WM_KEYUP, VK_LEFT, MenuExitClosed},     {WM_KEYUP, VK_RIGHT, MenuExitClosed},
                 {WM_KEYDOWN, VK_UP, MenuExitClosed},     {WM_KEYDOWN, VK_ESCAPE, MenuExitClosed},
                 {WM_KEYDOWN, VK_RETURN, MenuExitClosed}, {WM_CHAR, VK_LEFT, MenuExitClosed}};
    for (const auto& c : cases) {
        EXPECT_EQ(MenuExitOfKey(c.Message, c.VirtualKey), c.Exit)
            << std::hex << c.Message << " " << c.VirtualKey;
    }
}

} // namespace
