// Tests of the Windows layer's own encodings: the main window's message table, a mouse
// message's point, the Options dialog's up-down report and the About dialog's commands.
#include <cstring>

#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_test_support.h"
#include "rules/game_state.h"
#include "shell/cell_timer.h"
#include "shell/commands.h"
#include "shell/commands_internal.h"
#include "skin/layout.h"

namespace {

// A game with one fox and one opening cell, and no window: the handlers' platform calls
// have nothing to act on, so only the game's state shows what a message did.
void SetUpGame() {
    // Game is one global shared by the tests, so it is wiped whole and each case starts from the
    // same state, whatever the case before left.
    std::memset(&Game, 0, sizeof Game);
    Game.Level = 1;
    Game.FoxesLeft = 1;
    Game.Foxes[0] = Fox{3, 4, 0};
    Game.Board[3][4].Frame = 1;
}

struct MessageCase {
    const char* Name;
    UINT Message;
    WPARAM WParam;
    LRESULT Result;
};

// The procedure is called directly with a null window. No case sends WM_NCCREATE, so MainWindow is
// not set by these calls.
TEST(Win32MainWindow, MessagesAnswerWithTheirResults) {
    const MessageCase cases[] = {
        {"erase background", WM_ERASEBKGND, 0, 1},
        {"pointer move", WM_MOUSEMOVE, 0, 0},
        {"left up", WM_LBUTTONUP, 0, 0},
        {"right up", WM_RBUTTONUP, 0, 0},
        {"a timer", WM_TIMER, CellTimerId, 0},
        {"an unknown command", WM_COMMAND, 9999, 0},
        {"a message of its own", WM_USER + 77, 0, 0},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpGame();
        EXPECT_EQ(MainWindowProc(nullptr, c.Message, c.WParam, 0), c.Result);
    }
}

// The opening cell starts at frame 1: a tick of the cell timer takes it to 2, while a neighbouring
// id or 0 leaves it at 1.
TEST(Win32MainWindow, OnlyTheCellTimersTicksMoveTheCells) {
    const struct {
        WPARAM TimerId;
        uint8_t Frame;
    } cases[] = {{CellTimerId, 2}, {CellTimerId + 1, 1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.TimerId);
        SetUpGame();
        MainWindowProc(nullptr, WM_TIMER, c.TimerId, 0);
        EXPECT_EQ(Game.Board[3][4].Frame, c.Frame);
    }
}

// The high word 0xABCD must be dropped before the command is looked up. MoveCount falling from 5
// to 0 and FoxesLeft rising from 0 to 1 show that the new game really began.
TEST(Win32MainWindow, ACommandRunsTheCommandInTheLow16BitsOfItsWParam) {
    SetUpGame();
    Game.FoxesLeft = 0; // no question before the new game
    Game.MoveCount = 5;
    MainWindowProc(nullptr, WM_COMMAND, 0xABCD0000u | CmdNewGame, 0);
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_EQ(Game.FoxesLeft, 1);
}

// The pointer may have gone on by the time a message is handled: the press and the release
// act where their lParam says, wherever the cursor is now.
TEST(Win32MainWindow, APressAndReleaseActAtTheirOwnPoint) {
    const Point cell{BoardRect.Left + CellPitchX * 7 + 16, BoardRect.Top + CellPitchY * 1 + 15};
    const LPARAM at = MAKELPARAM(cell.X, cell.Y);
    for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        SCOPED_TRACE(down);
        SetUpGame();
        SetCursorPos(0, 0); // far from the board
        MainWindowProc(nullptr, down, 0, at);
        MainWindowProc(nullptr, down == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at);
        EXPECT_EQ(Game.Board[7][1].Frame, 1);
        EXPECT_EQ(Game.MoveCount, 1);
    }
}

struct LParamCase {
    uint32_t LParam;
    Point Expected;
};

// The low word is x and the high word y, each sign-extended on its own: 0x00640032 gives x 0x32 =
// 50 and y 0x64 = 100, and 0xFFFF0005 gives 5 and -1, a point above the client area.
TEST(Win32MainWindow, AMouseLParamCarriesSigned16BitCoordinates) {
    const LParamCase cases[] = {
        {0x00640032u, {50, 100}},    {0x00000000u, {0, 0}},         {0xFFFF0005u, {5, -1}},
        {0x8000FFFFu, {-1, -32768}}, {0x7FFF7FFFu, {32767, 32767}},
    };
    for (const LParamCase& c : cases) {
        EXPECT_EQ(PointFromLParam(static_cast<LPARAM>(c.LParam)), c.Expected)
            << std::hex << c.LParam;
    }
}

// The range is 4 to 9 and 7 is the level kept on refusal. 0x00010005 holds a valid 5 but a
// non-zero high word, the up-down's error mark; 0x00000106 is 262, and would pass as 6 if only its
// low byte were read.
TEST(Win32Options, OnlyAnErrorFreePositionWithinTheRangeIsALevel) {
    struct ChoiceCase {
        uint32_t Reported;
        bool Chosen;
    };
    const ChoiceCase cases[] = {
        {4, true},           {9, true},           {3, false},          {10, false},
        {0, false},          {0x00010005, false}, {0xFFFFFFFF, false}, {0x0000FFFF, false},
        {0x80000006, false}, {0x00000106, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Reported);
        // Going through int32_t keeps the sign when LRESULT is 64 bits wide, so 0xFFFFFFFF arrives
        // as -1 and not as 4294967295.
        OptionsAnswer answer =
            LevelFromUpDown(static_cast<LRESULT>(static_cast<int32_t>(c.Reported)), 4, 9, 7);
        EXPECT_EQ(answer.Outcome, c.Chosen ? OptionsChosen : OptionsNoLevel);
        EXPECT_EQ(answer.Level, c.Chosen ? static_cast<int32_t>(c.Reported) : 7);
    }
}

// The low word is the control's id and the high word the notification: 0x00010001 is IDOK with
// notification 1 and still closes.
TEST(Win32About, OkAndCancelCloseTheDialogWhateverTheNotification) {
    const struct {
        WPARAM WParam;
        bool Closes;
    } cases[] = {{IDOK, true}, {IDCANCEL, true}, {0x00010001, true}, {0, false},
                 {3, false},   {700, false},     {0xFFFF, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClosesAboutDialog(c.WParam), c.Closes) << std::hex << c.WParam;
    }
}

} // namespace
