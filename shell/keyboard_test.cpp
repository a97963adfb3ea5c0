// Tests of the keys: the cursor's moves and repaints, the probe by key, the menus by key, the
// shortcuts, and what a screen reader is told.
#include "shell/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/reader_text.h"
#include "shell/shell_test_support.h"

namespace {

class KeyboardTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        OpenWindow();
        // Foxes are given as (column, row). The repaints made up to here are dropped next, so a
        // test counts only those its own keys cause.
        PlaceFoxes({{2, 3}, {7, 1}, {5, 8}});
        Fake.Repaints.clear();
    }
};

// Cells lie 32 by 30 pixels apart but a sprite is 33 by 31, so neighbours overlap by one pixel.
// (1, 0) gives left 52, top 98, right 85, bottom 129.
Rect SpriteOf(int32_t col, int32_t row) {
    return Rect{20 + 32 * col, 98 + 30 * row, 53 + 32 * col, 129 + 30 * row};
}

std::vector<Rect> AreasAsked() {
    std::vector<Rect> areas;
    for (const RepaintRequest& r : Fake.Repaints) {
        // A whole-window repaint becomes an all-zero rectangle, which equals no sprite's, so a
        // comparison with a list of cells fails when the entire window was asked for.
        areas.push_back(r.Whole ? Rect{0, 0, 0, 0} : r.Area);
    }
    return areas;
}

void Press(std::initializer_list<GameKey> keys) {
    for (GameKey key : keys) {
        EXPECT_TRUE(OnKey(key));
    }
}

TEST_F(KeyboardTest, TheFirstKeyShowsTheCursorAndEachMoveRepaintsOnlyTheCellsItLeavesAndEnters) {
    EXPECT_EQ(Game.Cursor.Shown, 0);
    Press({KeyRight});
    EXPECT_EQ(Game.Cursor.Shown, 1);
    // The cursor went from (0, 0) to (1, 0), but it was hidden before, so the cell it left looks
    // the same and only the new one is repainted.
    EXPECT_EQ(AreasAsked(), (std::vector<Rect>{SpriteOf(1, 0)}));
    EXPECT_EQ(Fake.FocusedCells, (std::vector<Point>{{1, 0}}));

    Fake.Repaints.clear();
    Press({KeyPageDown});
    EXPECT_EQ(AreasAsked(), (std::vector<Rect>{SpriteOf(1, 0), SpriteOf(1, 9)}));

    // Against the edge nothing changes on screen, but the reader still hears where it is.
    Fake.Repaints.clear();
    Press({KeyDown});
    EXPECT_TRUE(Fake.Repaints.empty());
    EXPECT_EQ(Fake.FocusedCells.back(), (Point{1, 9}));

    // A hidden cursor at an edge still appears where it stands.
    HideBoardCursor();
    Fake.Repaints.clear();
    Press({KeyDown});
    EXPECT_EQ(AreasAsked(), (std::vector<Rect>{SpriteOf(1, 9)}));
}

TEST_F(KeyboardTest, AProbeByKeyIsTheClickOnThatCell) {
    // The same cells probed by clicks in one game and by the cursor in a copy of it.
    const Point cells[] = {{4, 4}, {2, 3}, {2, 3}, {9, 9}, {7, 1}, {0, 5}};
    GameState start = Game;
    for (Point cell : cells) {
        // The middle of the cell: (4, 4) gives the point (164, 233), within its sprite from (148,
        // 218) to (181, 249).
        ClickAt(Point{20 + 32 * cell.X + 16, 98 + 30 * cell.Y + 15});
    }
    GameState byPointer = Game;
    std::vector<std::string> pointerSaid = Fake.Announcements;

    Game = start;
    Fake.Announcements.clear();
    Press({KeyHome}); // shows the cursor on (0, 0)
    for (Point cell : cells) {
        Game.Cursor.Col = cell.X; // where the arrows would have taken it
        Game.Cursor.Row = cell.Y;
        Press({KeyProbe});
    }
    // Fields are compared one by one since the whole states differ: the clicks hide the cursor and
    // the keys show it.
    EXPECT_EQ(std::memcmp(Game.Board, byPointer.Board, sizeof Game.Board), 0);
    EXPECT_EQ(std::memcmp(Game.Foxes, byPointer.Foxes, sizeof Game.Foxes), 0);
    EXPECT_EQ(Game.MoveCount, byPointer.MoveCount);
    EXPECT_STREQ(Game.MovesText, byPointer.MovesText);
    EXPECT_EQ(Game.FoxesLeft, 1);
    EXPECT_EQ(Fake.Announcements, pointerSaid);
    // The second probe, at (2, 3), catches the first of the three foxes; the later one at (7, 1)
    // takes the count to 1.
    EXPECT_EQ(Fake.Announcements[1], "fox caught, 0 in sight; foxes left 2");
}

TEST_F(KeyboardTest, AProbeKeyOnAHiddenCursorOnlyShowsIt) {
    Press({KeyProbe});
    EXPECT_EQ(Game.Cursor.Shown, 1);
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_EQ(Game.Board[0][0].Frame, FrameClosed);
    Press({KeyProbe});
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_EQ(Game.Board[0][0].Frame, 1);
}

TEST_F(KeyboardTest, ThePointerOnTheBoardHidesTheCursorButNotOnAButton) {
    Press({KeyRight, KeyDown});
    PressAt(InOptions);
    EXPECT_EQ(Game.Cursor.Shown, 1);
    ReleaseAt(OnSkin); // outside the button: nothing runs
    // Drops the repaints of the button's face, so that only the cursor's cell is left to be seen
    // when the board is pressed.
    Fake.Repaints.clear();
    PressAt(OnBoard);
    EXPECT_EQ(Game.Cursor.Shown, 0);
    EXPECT_EQ(AreasAsked(), (std::vector<Rect>{SpriteOf(1, 1)}));
    // Where it was is where the next key moves it from.
    Press({KeyRight});
    EXPECT_EQ(Game.Cursor.Col, 2);
    EXPECT_EQ(Game.Cursor.Row, 1);
}

TEST_F(KeyboardTest, OnceEveryFoxIsCaughtTheProbeKeyDoesNothing) {
    for (Fox& fox : Game.Foxes) {
        fox.Caught = 1;
    }
    Game.FoxesLeft = 0;
    // The move comes first to show the cursor: a probe with a hidden cursor returns before
    // FoxesLeft is looked at, and the test would pass for the wrong reason.
    Press({KeyRight, KeyProbe});
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_EQ(Game.Board[1][0].Frame, FrameClosed);
}

TEST_F(KeyboardTest, NoKeyActsWhileTheGameIsBusy) {
    Game.Busy = 1;
    // A move, the probe and two commands: the Busy check stands before all of them, so a refused
    // key does not even show the cursor.
    for (GameKey key : {KeyRight, KeyProbe, KeyMenu, KeyQuit}) {
        EXPECT_FALSE(OnKey(key));
    }
    EXPECT_EQ(Game.Cursor.Shown, 0);
    EXPECT_TRUE(Fake.Menus.empty());
    EXPECT_EQ(Fake.Closed, 0);
}

struct MenuWalk {
    const char* Name;
    std::vector<MenuExit> Exits;  // how each menu opened closes
    std::vector<int32_t> MenusAt; // the x, in the window, of each menu opened
    // Options opens a dialog and no menu, so it adds no x to MenusAt and is counted apart.
    int32_t OptionsDialogs;
};

// File opens at 55 and Help at 233, with Options between them: left from File wraps to Help, and
// left again reaches Options.
TEST_F(KeyboardTest, TheMenuKeyOpensFileAndLeftOrRightStepsRoundTheButtons) {
    const MenuWalk walks[] = {
        {"closed at once", {MenuExitClosed}, {55}, 0},
        {"right to options", {MenuExitRight}, {55}, 1},
        {"left to help, then closed", {MenuExitLeft, MenuExitClosed}, {55, 233}, 0},
        {"left to help, right round to file",
         {MenuExitLeft, MenuExitRight, MenuExitClosed},
         {55, 233, 55},
         0},
        {"left to help, left to options", {MenuExitLeft, MenuExitLeft}, {55, 233}, 1},
    };
    for (const MenuWalk& walk : walks) {
        SCOPED_TRACE(walk.Name);
        Fake.Menus.clear();
        Fake.OptionsDialogs = 0;
        // Queued before the key, because the menus open and close within the press. The assign
        // also discards exits an earlier walk left unused.
        Fake.MenuExits.assign(walk.Exits.begin(), walk.Exits.end());
        Press({KeyMenu});
        std::vector<int32_t> at;
        for (const RecordedMenu& menu : Fake.Menus) {
            EXPECT_TRUE(menu.ByKeyboard);
            at.push_back(menu.ScreenPoint.X - WindowPos.X);
        }
        EXPECT_EQ(at, walk.MenusAt);
        EXPECT_EQ(Fake.OptionsDialogs, walk.OptionsDialogs);
    }
}

TEST_F(KeyboardTest, AMenuThePointerOpenedStepsToItsNeighboursByKeyToo) {
    const MenuWalk walks[] = {
        {"file, closed", {MenuExitClosed}, {55}, 0},
        {"file, left to help", {MenuExitLeft, MenuExitClosed}, {55, 233}, 0},
        {"file, right to options", {MenuExitRight}, {55}, 1},
    };
    for (const MenuWalk& walk : walks) {
        SCOPED_TRACE(walk.Name);
        Fake.Menus.clear();
        Fake.OptionsDialogs = 0;
        Fake.MenuExits.assign(walk.Exits.begin(), walk.Exits.end());
        ClickAt(InFile);
        std::vector<int32_t> at;
        for (const RecordedMenu& menu : Fake.Menus) {
            at.push_back(menu.ScreenPoint.X - WindowPos.X);
        }
        EXPECT_EQ(at, walk.MenusAt);
        EXPECT_EQ(Fake.OptionsDialogs, walk.OptionsDialogs);
        // Only the menus a key opened start on their first item.
        ASSERT_FALSE(Fake.Menus.empty());
        EXPECT_FALSE(Fake.Menus[0].ByKeyboard);
        for (size_t i = 1; i < Fake.Menus.size(); ++i) {
            EXPECT_TRUE(Fake.Menus[i].ByKeyboard);
        }
    }
    // Help, right: round to File.
    Fake.Menus.clear();
    Fake.MenuExits.assign({MenuExitRight, MenuExitClosed});
    ClickAt(InHelp);
    ASSERT_EQ(Fake.Menus.size(), 2u);
    EXPECT_EQ(Fake.Menus[1].ScreenPoint.X - WindowPos.X, 55);
}

TEST_F(KeyboardTest, AnItemChosenFromAMenuOpenedByKeyRunsItsCommand) {
    Fake.MenuChoices.push_back(CmdTop10);
    Press({KeyMenu});
    EXPECT_EQ(Fake.Top10Dialogs, 1);
}

TEST_F(KeyboardTest, TheShortcutsRunTheirMenuItems) {
    HelpPath = "/games/help.html";
    Press({KeyHelp});
    // The list keeps the order of the calls: the window is minimised before the page opens.
    EXPECT_EQ(Fake.WindowCalls,
              (std::vector<std::string>{"MinimizeMainWindow", "OpenHelpPage /games/help.html"}));

    // Mid-game the question comes first, and No keeps the game.
    Game.MoveCount = 5;
    Fake.MessageBoxAnswers.push_back(AnswerNo);
    Press({KeyNewGame});
    ASSERT_EQ(Fake.MessageBoxes.size(), 1u);
    EXPECT_EQ(Fake.MessageBoxes[0].Caption, "New Game...");
    EXPECT_EQ(Game.MoveCount, 5);
    Fake.MessageBoxAnswers.push_back(AnswerYes);
    Press({KeyNewGame});
    EXPECT_EQ(Game.MoveCount, 0);

    Press({KeyQuit});
    EXPECT_EQ(Fake.Closed, 1);
}

TEST_F(KeyboardTest, TheReaderHearsOfChangedTextsOnlyWhenATextChanged) {
    // Takes the current texts as the baseline; without it the first key could report texts that
    // were there before it as changed.
    NoteReaderTexts();
    Fake.ReaderTextChanges = 0;
    Press({KeyRight, KeyProbe});
    // Moving the cursor changes no text, so the one change is the probe's. The move is not
    // announced either: the list below holds only the probed cell.
    EXPECT_EQ(Fake.ReaderTextChanges, 1);
    EXPECT_EQ(Fake.Announcements, (std::vector<std::string>{CellText(1, 0)}));
    // The opening animation changes pictures, not texts.
    Fake.ReaderTextChanges = 0;
    for (int32_t tick = 0; tick < 20; ++tick) {
        TickAt(OnSkin);
    }
    EXPECT_EQ(Fake.ReaderTextChanges, 0);
    // A probe of the same open cell again changes nothing to tell.
    Press({KeyProbe});
    EXPECT_EQ(Fake.ReaderTextChanges, 0);
}

TEST_F(KeyboardTest, TheLastCatchIsAnnouncedAndTheWinOnceTheBoardSettles) {
    // Replaces the three foxes with one, so the first probe is the last catch. Three right and
    // three down from (0, 0) reach (3, 3).
    PlaceFoxes({{3, 3}});
    Press({KeyRight, KeyRight, KeyRight, KeyDown, KeyDown, KeyDown, KeyProbe});
    EXPECT_EQ(Fake.Announcements.back(), "fox caught, 0 in sight; foxes left 0");
    // The win is found by a tick, not by the probe. The limit of 40 turns a win that does not come
    // into a failed check instead of an endless loop.
    for (int32_t tick = 0; tick < 40 && Game.GameOver == 0; ++tick) {
        TickAt(OnSkin);
    }
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Fake.Announcements.back(), "All foxes caught. Moves 1, foxes 0");
}

} // namespace
