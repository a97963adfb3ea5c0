// Tests of the skin buttons' actions, the popup menus, the six commands and the Options dialog.
#include "shell/commands.h"
#include "shell/web_address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/shell_test_support.h"

namespace {

using CommandsTest = ShellTest;

struct ExpectedItem {
    uint32_t Id;
    std::string Text;
};

// Turns a recorded menu into a list that compares as a whole, so a wrong id, text, order or count
// fails the test.
std::vector<ExpectedItem> ItemsOf(const RecordedMenu& menu) {
    std::vector<ExpectedItem> items;
    for (const MenuItem& item : menu.Items) {
        // A separator gets an empty text whatever its own holds: only its id 0 and its place in
        // the menu count.
        items.push_back({item.Id, item.Id == 0 ? std::string() : std::string(item.Text)});
    }
    return items;
}

// The vectors' own == uses this for their items, and so does EXPECT_EQ on two lists.
bool operator==(const ExpectedItem& a, const ExpectedItem& b) {
    return a.Id == b.Id && a.Text == b.Text;
}

struct MenuCase {
    const char* Name;
    Point Click;
    Size Screen;
    // In screen coordinates, while Click is in the window's: the window's corner plus the button's
    // left edge and bottom.
    Point MenuAt;
    std::vector<ExpectedItem> Items;
};

TEST_F(CommandsTest, FileAndHelpOpenTheirMenusUnderTheirButtons) {
    const std::vector<ExpectedItem> file = {
        {500, "&New Game"}, {499, "Top 10"}, {0, ""}, {501, "E&xit"}};
    const std::vector<ExpectedItem> help = {
        {502, "Help"}, {503, "Web site"}, {0, ""}, {504, "About"}};
    // The first term of each sum is the window's corner, centred on the screen: from 1024 to 1280
    // wide it moves by 256 / 2, from 331 to 459, and from 768 to 1024 high likewise from 171 to
    // 299. The second is the button's: left 55 or 233, bottom 91.
    const MenuCase cases[] = {
        {"File", InFile, {1024, 768}, {331 + 55, 171 + 91}, file},
        {"Help", InHelp, {1024, 768}, {331 + 233, 171 + 91}, help},
        {"File elsewhere", {55, 70}, {1280, 1024}, {459 + 55, 299 + 91}, file},
        {"Help elsewhere", {301, 90}, {1280, 1024}, {459 + 233, 299 + 91}, help},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new fixture for each case, so that exactly one menu is on record after its click.
        TearDown();
        SetUp();
        OpenWindow(c.Screen);
        ClickAt(c.Click);
        ASSERT_EQ(Fake.Menus.size(), 1u);
        EXPECT_EQ(Fake.Menus[0].ScreenPoint, c.MenuAt);
        EXPECT_EQ(ItemsOf(Fake.Menus[0]), c.Items);
        EXPECT_TRUE(Fake.WindowCalls.empty());
    }
}

TEST_F(CommandsTest, TheMenuFollowsTheWindowWhereverItHasBeenMoved) {
    OpenWindow();
    Fake.PlacedAt = Point{-40, 700}; // dragged partly off the screen
    ClickAt(InFile);
    ASSERT_EQ(Fake.Menus.size(), 1u);
    // The window's place is read as the menu opens: -40 + 55 = 15 and 700 + 91 = 791. A point kept
    // from the window's creation would fail here.
    EXPECT_EQ(Fake.Menus[0].ScreenPoint, (Point{15, 791}));
}

TEST_F(CommandsTest, AButtonRunsOnlyWhileThePointerIsInsideIt) {
    OpenWindow();
    const Point outside[] = {OnSkin, OnBoard, InOptions};
    for (int32_t index = 1; index <= SkinButtonCount; ++index) {
        for (Point p : outside) {
            // InOptions lies inside button 2, where the action would rightly run, so that pair is
            // left out.
            if (PtInRect(SkinButtons[index - 1].Rect, p)) {
                continue;
            }
            RunSkinButton(index, p);
        }
    }
    // 0 and 6 are the nearest indices outside 1..5. They must be turned away before
    // SkinButtons[index - 1] is read, which would be outside the array.
    for (int32_t index : {-1, 0, 6, 100}) {
        RunSkinButton(index, InFile);
    }
    EXPECT_TRUE(Fake.Menus.empty());
    EXPECT_EQ(Fake.OptionsDialogs, 0);
    EXPECT_TRUE(Fake.WindowCalls.empty());
}

// --- Commands ------------------------------------------------------------------------------

TEST_F(CommandsTest, MenuChoicesReachTheirCommands) {
    struct ChoiceCase {
        Point Button;
        uint32_t Choice;
        std::vector<std::string> WindowCalls;
        int32_t Top10Dialogs;
        size_t AboutShowings;
    };
    OpenWindow();
    // Copied after OpenWindow, since the path is built from the program's folder as the window
    // opens.
    const std::string help = HelpPath;
    const ChoiceCase cases[] = {
        {InFile, CmdTop10, {}, 1, 0},
        {InFile, CmdExit, {"CloseMainWindow"}, 0, 0},
        {InFile, 0, {}, 0, 0}, // the menu closed without a choice
        {InHelp, CmdHelp, {"MinimizeMainWindow", "OpenHelpPage " + help}, 0, 0},
        {InHelp,
         CmdWebSite,
         {"MinimizeMainWindow", "OpenWebAddress " + WebAddressToOpen(WebAddress)},
         0,
         0},
        {InHelp, CmdAbout, {}, 0, 1},
        {InHelp, 0, {}, 0, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.Choice);
        // The cases share one window, so each starts with empty records. The fake only notes
        // CloseMainWindow, which is why the cases after Exit can go on clicking.
        Fake.WindowCalls.clear();
        Fake.Top10Dialogs = 0;
        FakeAbout.Showings.clear();
        // Queued before the click, because the menu opens and returns its choice within the click
        // itself.
        Fake.MenuChoices.push_back(c.Choice);
        ClickAt(c.Button);
        EXPECT_EQ(Fake.WindowCalls, c.WindowCalls);
        EXPECT_EQ(Fake.Top10Dialogs, c.Top10Dialogs);
        EXPECT_EQ(FakeAbout.Showings.size(), c.AboutShowings);
    }
}

TEST_F(CommandsTest, HelpAndWebSiteMinimizeFirstAndOpenExactlyTheirTargets) {
    // The folder must be set before OpenWindow to count. Its space checks that the path reaches
    // the layer as it is, neither quoted nor escaped.
    Fake.Folder = "/games/quen mire/";
    OpenWindow();
    ASSERT_EQ(HelpPath, "/games/quen mire/help.html");
    OnCommand(CmdHelp);
    OnCommand(CmdWebSite);
    const std::vector<std::string> expected = {
        "MinimizeMainWindow", "OpenHelpPage /games/quen mire/help.html", "MinimizeMainWindow",
        "OpenWebAddress " + WebAddressToOpen(WebAddressSetting)};
    EXPECT_EQ(Fake.WindowCalls, expected);
    EXPECT_EQ(std::string(WebAddress), WebAddressSetting);
}

// What the rule makes of the setting is what the layer is given; a refused setting opens
// nothing, and the window is minimized all the same, as when the desktop cannot open it.
TEST_F(CommandsTest, WebSiteOpensWhatTheRuleMakesOfTheSettingAndNothingForARefusedOne) {
    OpenWindow();
    struct Case {
        const char* Setting;
        std::vector<std::string> Calls;
    };
    const Case cases[] = {
        {"https://example.org/q", {"MinimizeMainWindow", "OpenWebAddress https://example.org/q"}},
        {"www.example.org", {"MinimizeMainWindow", "OpenWebAddress https://www.example.org"}},
        {"mailto:someone@example.org", {"MinimizeMainWindow"}},
        {"", {"MinimizeMainWindow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Setting);
        Fake.WindowCalls.clear();
        // Called directly, as OnCommand can only pass the build's own WebAddress.
        OpenWebSite(c.Setting);
        EXPECT_EQ(Fake.WindowCalls, c.Calls);
    }
}

TEST_F(CommandsTest, AHelpPageWithoutAUsablePathIsNotOpenedButTheWindowStillMinimizes) {
    // The length 12 keeps the null byte and the 7 characters after it; without it the string would
    // end at /bad and give a usable path.
    Fake.Folder = std::string("/bad\0folder/", 12);
    OpenWindow();
    ASSERT_TRUE(HelpPath.empty());
    OnCommand(CmdHelp);
    EXPECT_EQ(Fake.WindowCalls, std::vector<std::string>{"MinimizeMainWindow"});
}

TEST_F(CommandsTest, UnknownIdsDoNothing) {
    OpenWindow();
    DealNewGame();
    GameState before = Game;
    // 498 and 505 border the command ids 499..504. The last id holds 499 in its upper 16 bits, so
    // it would run Top 10 if only that half were looked at.
    for (uint32_t id : {0u, 498u, 505u, 0xFFFFu, 0x01F30000u}) {
        OnCommand(id);
    }
    EXPECT_TRUE(Fake.WindowCalls.empty());
    EXPECT_TRUE(Fake.MessageBoxes.empty());
    EXPECT_EQ(Fake.Top10Dialogs, 0);
    // The whole state is compared, the cell timer's fields included, because OnCommand calls
    // PaceCellTimer for unknown ids too.
    EXPECT_EQ(std::memcmp(&before, &Game, sizeof Game), 0);
}

// --- New Game ------------------------------------------------------------------------------

struct NewGameCase {
    const char* Name;
    int32_t Caught; // foxes caught before the command, of 4
    // Whether Answer is queued for the message box; when false, Answer is not used.
    bool Answered;
    MessageAnswer Answer;
    bool Asks;
    bool Deals;
};

TEST_F(CommandsTest, NewGameAsksWhileFoxesAreLeft) {
    const NewGameCase cases[] = {
        {"right after a deal, Yes", 0, true, AnswerYes, true, true},
        {"right after a deal, No", 0, true, AnswerNo, true, false},
        {"right after a deal, no answer given", 0, false, AnswerNo, true, false},
        {"mid-game, Yes", 2, true, AnswerYes, true, true},
        {"mid-game, an answer that is not Yes", 3, true, AnswerOk, true, false},
        {"every fox caught", 4, false, AnswerNo, false, true},
    };
    for (const NewGameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        OpenWindow();
        PlaceFoxes({{1, 1}, {2, 5}, {6, 3}, {8, 8}});
        for (int32_t i = 0; i < c.Caught; ++i) {
            Game.Foxes[i].Caught = 1;
        }
        // Kept in step with the Caught marks by hand. AskNewGame looks at this count alone: with 4
        // caught it is 4 - 4 = 0 and no question comes.
        Game.FoxesLeft -= c.Caught;
        // The move count and the opened cell are the traces of the old game: a deal wipes both, a
        // refused one must leave both.
        Game.MoveCount = 12;
        Game.Board[4][4].Frame = FrameDone;
        if (c.Answered) {
            Fake.MessageBoxAnswers.push_back(c.Answer);
        }
        // Drops the requests made while setting up, so that the ones checked below come from the
        // click and its command.
        Fake.Repaints.clear();
        Fake.MenuChoices.push_back(CmdNewGame);
        ClickAt(InFile);

        if (c.Asks) {
            ASSERT_EQ(Fake.MessageBoxes.size(), 1u);
            EXPECT_EQ(Fake.MessageBoxes[0].Text, "Are you sure?");
            EXPECT_EQ(Fake.MessageBoxes[0].Caption, "New Game...");
            EXPECT_EQ(Fake.MessageBoxes[0].Kind, MessageQuestionYesNo);
        } else {
            EXPECT_TRUE(Fake.MessageBoxes.empty());
        }
        EXPECT_EQ(Game.Level, 4);
        if (c.Deals) {
            EXPECT_EQ(Game.MoveCount, 0);
            EXPECT_EQ(Game.FoxesLeft, 4);
            EXPECT_EQ(Game.Board[4][4].Frame, FrameClosed);
            ASSERT_FALSE(Fake.Repaints.empty());
            // Only the last request is checked, since the click may ask for its button's area
            // before the deal asks for the whole window.
            EXPECT_TRUE(Fake.Repaints.back().Whole);
        } else {
            EXPECT_EQ(Game.MoveCount, 12);
            EXPECT_EQ(Game.FoxesLeft, 4 - c.Caught);
            EXPECT_EQ(Game.Board[4][4].Frame, FrameDone);
        }
    }
}

TEST_F(CommandsTest, NewGameRightAfterTheFirstDealStillAsks) {
    OpenWindow();
    DealNewGame();
    ASSERT_EQ(Game.FoxesLeft, 9);
    // No move has been made, but all 9 foxes are left, and the question hangs on FoxesLeft, not on
    // MoveCount.
    OnCommand(CmdNewGame);
    EXPECT_EQ(Fake.MessageBoxes.size(), 1u);
}

// --- Options -------------------------------------------------------------------------------

struct OptionsCase {
    const char* Name;
    OptionsAnswer Answer;
    int32_t LevelAfter;
    bool Deals;
};

TEST_F(CommandsTest, OptionsDealsForANewLevelAndKeepsTheGameOtherwise) {
    const OptionsCase cases[] = {
        {"OK with the same level", {OptionsChosen, 6}, 6, false},
        {"OK with a lower level", {OptionsChosen, 4}, 4, true},
        {"OK with a higher level", {OptionsChosen, 9}, 9, true},
        {"Cancel", {OptionsCancelled, 8}, 6, false},
        {"OK with no usable level", {OptionsNoLevel, 8}, 6, false},
        // A layer never reports these; the level stays within 4..9 all the same.
        {"a level below the range", {OptionsChosen, 3}, 6, false},
        {"a level above the range", {OptionsChosen, 10}, 6, false},
        {"a negative level", {OptionsChosen, -4}, 6, false},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        OpenWindow();
        // Set before the deal, which hides as many foxes as the level says: 6 here, the count a
        // kept game must still show.
        Game.Level = 6;
        DealNewGame();
        Game.Board[2][2].Frame = FrameDone; // a game in progress
        Game.MoveCount = 5;
        Fake.Repaints.clear();
        Fake.OptionsAnswers.push_back(c.Answer);
        // Options has no menu, so the click runs the dialog at once and takes the answer queued
        // above.
        ClickAt(InOptions);

        EXPECT_EQ(Fake.OptionsDialogs, 1);
        // The dialog is given the range 4..9 and the level in force, whatever it then answers.
        EXPECT_EQ(Fake.OptionsLow, 4);
        EXPECT_EQ(Fake.OptionsHigh, 9);
        EXPECT_EQ(Fake.OptionsLevel, 6);
        EXPECT_EQ(Game.Level, c.LevelAfter);
        EXPECT_TRUE(Fake.MessageBoxes.empty()) << "Options never asks";
        if (c.Deals) {
            // The new level must be stored before the deal: dealt first, the game would still have
            // 6 foxes.
            EXPECT_EQ(Game.FoxesLeft, c.LevelAfter);
            EXPECT_EQ(Game.MoveCount, 0);
            EXPECT_EQ(Game.Board[2][2].Frame, FrameClosed);
            ASSERT_FALSE(Fake.Repaints.empty());
            EXPECT_TRUE(Fake.Repaints.back().Whole);
        } else {
            EXPECT_EQ(Game.FoxesLeft, 6);
            EXPECT_EQ(Game.MoveCount, 5);
            EXPECT_EQ(Game.Board[2][2].Frame, FrameDone);
            // The click may still ask for the button's own area; a request for the whole window
            // would mean that a deal took place.
            for (const RepaintRequest& r : Fake.Repaints) {
                EXPECT_FALSE(r.Whole);
            }
        }
    }
}

} // namespace
