// Popup menus on the real menu loop, under Wine: what the keys pressed in an open menu
// choose, and which way Left and Right leave it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/win32_layer.h"

namespace {

constexpr uint32_t First = 601;
constexpr uint32_t Second = 602;
constexpr uint32_t Last = 603;
constexpr MenuItem Items[] = {{First, "&First"}, {Second, "Second"}, {0, ""}, {Last, "&Last"}};

std::vector<uint32_t> Commands;
std::vector<WPARAM> KeysToPress;
bool MenuWasUp = false;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        Commands.push_back(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The main window stands in for the game's: it owns the menus and gets their commands.
class Win32Menus : public ::testing::Test {
  protected:
    void SetUp() override {
        InitLayer();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = Instance;
        windowClass.lpszClassName = "QuenmireMenuOwner";
        RegisterClassA(&windowClass);
        MainWindow = CreateWindowExA(0, "QuenmireMenuOwner", "Owner", WS_POPUP | WS_VISIBLE, 100,
                                     100, 200, 200, nullptr, nullptr, Instance, nullptr);
        ASSERT_NE(MainWindow, nullptr);
        SetForegroundWindow(MainWindow);
    }
    void TearDown() override {
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
    }
};

// A thread timer's first tick comes from the menu's own loop: the keys then go into the
// thread's queue, where that loop reads them.
VOID CALLBACK PressKeys(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    MenuWasUp = true;
    for (WPARAM key : KeysToPress) {
        PostMessageA(MainWindow, WM_KEYDOWN, key, 1);
        PostMessageA(MainWindow, WM_KEYUP, key, 0xC0000001);
    }
}

// Should the keys leave the menu open, Escape closes it once they are done: posted keys
// come before any timer's tick. A hang guard only; the case then fails on its outcome.
VOID CALLBACK CloseLeftOpen(HWND, UINT, UINT_PTR, DWORD) {
    PostMessageA(MainWindow, WM_KEYDOWN, VK_ESCAPE, 1);
}

struct Outcome {
    MenuExit Exit;
    std::vector<uint32_t> Commands;
};

Outcome OpenWith(bool byKeyboard, std::vector<WPARAM> keys) {
    Commands.clear();
    KeysToPress = std::move(keys);
    MenuWasUp = false;
    SetTimer(nullptr, 0, 10, PressKeys);
    UINT_PTR guard = SetTimer(nullptr, 0, 1000, CloseLeftOpen);
    MenuExit exit = TrackPopupMenu(Items, 4, Point{120, 120}, byKeyboard);
    KillTimer(nullptr, guard);
    EXPECT_TRUE(MenuWasUp) << "the menu never ran its loop";
    // The choice is posted to the owner as the menu closes.
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    return Outcome{exit, Commands};
}

struct MenuCase {
    const char* Name;
    bool ByKeyboard;
    std::vector<WPARAM> Keys;
    MenuExit Exit;
    std::vector<uint32_t> Commands;
};

TEST_F(Win32Menus, KeysChooseAnItemOrLeaveTheMenu) {
    const MenuCase cases[] = {
        {"opened by a key, Enter takes the first item", true, {VK_RETURN}, MenuExitClosed, {First}},
        {"Down past the separator", true, {VK_DOWN, VK_DOWN, VK_RETURN}, MenuExitClosed, {Last}},
        {"opened by the pointer, nothing is highlighted",
         false,
         {VK_DOWN, VK_RETURN},
         MenuExitClosed,
         {First}},
        {"Escape closes with no choice", true, {VK_ESCAPE}, MenuExitClosed, {}},
        {"Right leaves for the next button", true, {VK_RIGHT}, MenuExitRight, {}},
        {"Left leaves for the previous button", true, {VK_DOWN, VK_LEFT}, MenuExitLeft, {}},
        {"Right leaves a menu opened by the pointer too", false, {VK_RIGHT}, MenuExitRight, {}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Outcome got = OpenWith(c.ByKeyboard, c.Keys);
        EXPECT_EQ(got.Exit, c.Exit);
        EXPECT_EQ(got.Commands, c.Commands);
    }
}

// The way out is the last menu's alone: a menu closed by Escape after one left by Right
// does not answer Right again.
TEST_F(Win32Menus, EachMenuAnswersHowItClosed) {
    EXPECT_EQ(OpenWith(true, {VK_RIGHT}).Exit, MenuExitRight);
    EXPECT_EQ(OpenWith(true, {VK_ESCAPE}).Exit, MenuExitClosed);
}

// The key watch is gone once the menu is: arrows in the main window reach it again.
TEST_F(Win32Menus, AfterTheMenuTheKeysReachTheWindow) {
    OpenWith(true, {VK_ESCAPE});
    PostMessageA(MainWindow, WM_KEYDOWN, VK_RIGHT, 1);
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, MainWindow, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_RIGHT));
    EXPECT_FALSE(CallMsgFilterA(&message, MSGF_MENU)) << "the menu's key watch is still on";
}

} // namespace
