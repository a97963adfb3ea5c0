// The Options dialog on the real dialog manager and up-down control, under Wine: what it
// answers for what the level's field holds when OK is pressed.
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/win32_layer.h"
#include "tests/level_field_cases.h"
#include <commctrl.h>

namespace {

constexpr int LevelField = 104;

enum Leave { ByOk, ByEnter, ByCancel };

struct Filling {
    const char* Text;
    Leave How;
    bool Done;
};
Filling Current{};

BOOL CALLBACK FindOptions(HWND window, LPARAM found) {
    char title[16] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::string(title) != "Options") {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// A thread timer, so its ticks reach it from inside the dialog's own modal loop: once the
// dialog is up, the field takes the text and the dialog is left the chosen way.
VOID CALLBACK FillOptions(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOptions, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    Current.Done = true;
    SetDlgItemTextA(dialog, LevelField, Current.Text);
    HWND field = GetDlgItem(dialog, LevelField);
    switch (Current.How) {
    case ByOk:
        SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        break;
    case ByEnter:
        // Through the modal loop, whose dialog manager turns Enter into the default button.
        SetFocus(field);
        PostMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(field, WM_KEYUP, VK_RETURN, 0xC0000001);
        break;
    case ByCancel:
        SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        break;
    }
}

OptionsAnswer RunWith(const char* text, Leave how) {
    Current = Filling{text, how, false};
    SetTimer(nullptr, 0, 10, FillOptions);
    OptionsAnswer answer = RunOptionsDialog(OptionsFieldLow, OptionsFieldHigh, OptionsFieldStart);
    EXPECT_TRUE(Current.Done) << "the dialog never came up";
    return answer;
}

TEST(Win32OptionsDialog, AnswersWhatTheUpDownReadsInTheField) {
    InitLayer();
    for (const LevelFieldCase& c : LevelFieldCases) {
        for (Leave how : {ByOk, ByEnter}) {
            SCOPED_TRACE(std::string("\"") + c.Text + (how == ByOk ? "\" and OK" : "\" and Enter"));
            OptionsAnswer got = RunWith(c.Text, how);
            EXPECT_EQ(got.Outcome, c.Chosen ? OptionsChosen : OptionsNoLevel);
            if (c.Chosen) {
                EXPECT_EQ(got.Level, c.Level);
            }
        }
    }
}

TEST(Win32OptionsDialog, CancelChangesNothingWhateverTheField) {
    InitLayer();
    for (const char* text : {"5", "", "abc"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RunWith(text, ByCancel).Outcome, OptionsCancelled);
    }
}

} // namespace
