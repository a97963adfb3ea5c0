// Tests of what the shell makes of the rules' reports: the areas asked for, the paint at
// once on a tick, the results read after a deal and the end of a game's dialogs.
#include "shell/show_changes.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "results/results_file.h"
#include "results/results_file_internal.h"
#include "results/results_test_support.h"
#include "rules/probe.h"
#include "rules/rules_test_support.h"
#include "rules/tick_cases_test_support.h"
#include "shell/main_window.h"
#include "skin/painter.h"
#include "skin/painter_internal.h"

namespace {

bool InsideBoardSprites(const Rect& r) {
    return BoardSpritesRect.Left <= r.Left && r.Right <= BoardSpritesRect.Right &&
           BoardSpritesRect.Top <= r.Top && r.Bottom <= BoardSpritesRect.Bottom;
}

// The requests for parts of the board (each a run of changed cells down one column).
int32_t BoardRepaints() {
    int32_t n = 0;
    for (const RepaintRequest& r : Fake.Repaints) {
        n += !r.Whole && InsideBoardSprites(r.Area) ? 1 : 0;
    }
    return n;
}

// A game set up by hand, without a results file.
void SetUpShownGame(std::initializer_list<FoxAt> foxes) {
    SetUpGame(foxes);
    ResultsPath.clear();
}

// The board as it stands is what the window shows: from here on only changes are asked for.
void BoardShown() {
    ComposeFrame();
}

TEST(OnCellTimer, AsksForExactlyTheCellsWhosePictureChangedAndPaintsAMovingBoardAtOnce) {
    for (const TickCase& c : TickCases) {
        SCOPED_TRACE(c.Name);
        SetUpShownGame({{0, 0}});
        CellAt(c.Col, c.Row) = c.Before;
        BoardShown();
        OnCellTimer();
        EXPECT_EQ(CellAt(c.Col, c.Row).Frame, c.After.Frame);
        EXPECT_EQ(BoardRepaints(), static_cast<int32_t>(Fake.Repaints.size()));
        if (c.Asks && !c.Wave) {
            // Exactly the cell's sprite.
            ASSERT_EQ(Fake.Repaints.size(), 1u);
            EXPECT_EQ(Fake.Repaints[0].Area, CellSpriteRect(c.Col, c.Row));
        }
        EXPECT_EQ(Fake.Repaints.empty(), !c.Asks);
        EXPECT_EQ(Fake.UpdateNowCalls, c.Moving ? 1 : 0);
        EXPECT_EQ(Game.Busy, 0);
    }
}

TEST(OnCellTimer, AWaveOpenedCellAtRestPaintsEveryTickWithoutAskingForItsArea) {
    SetUpShownGame({{0, 0}});
    CellAt(0, 5) = BoardCell{0, 9, FlagWaveOpened, 0};
    BoardShown();
    for (int32_t tick = 0; tick < 30; ++tick) {
        OnCellTimer();
    }
    EXPECT_EQ(BoardRepaints(), 0);
    EXPECT_EQ(Fake.UpdateNowCalls, 30);
}

TEST(ShowChanges, AsksForWhatEachReportedChangeTouched) {
    struct Case {
        const char* Name;
        GameChanges Changes;
        bool Moves;
        bool FoxesLeft;
        bool Board;
    };
    const Case cases[] = {
        {"nothing", {}, false, false, false},
        {"moves", {false, true, false, false, false}, true, false, false},
        {"foxes left", {false, false, true, false, false}, false, true, false},
        {"moves and foxes left", {false, true, true, false, false}, true, true, false},
        {"moves and the board", {false, true, false, true, false}, true, false, true},
        {"a won game alone asks nothing", {false, false, false, false, true}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpShownGame({{3, 3}});
        BoardShown();
        // A fox's cell that now shows its caught count: its picture differs from the one shown.
        CellAt(3, 3) = BoardCell{0, FrameDone, FlagCaughtShown, 0};
        ShowChanges(c.Changes);
        int32_t moves = 0;
        int32_t foxesLeft = 0;
        for (const RepaintRequest& r : Fake.Repaints) {
            EXPECT_FALSE(r.Whole);
            EXPECT_TRUE(InsideBoardSprites(r.Area) || r.Area == MovesTextRect ||
                        r.Area == FoxesLeftRect);
            moves += r.Area == MovesTextRect ? 1 : 0;
            foxesLeft += r.Area == FoxesLeftRect ? 1 : 0;
        }
        EXPECT_EQ(moves, c.Moves ? 1 : 0);
        EXPECT_EQ(foxesLeft, c.FoxesLeft ? 1 : 0);
        EXPECT_EQ(BoardRepaints(), c.Board ? 1 : 0);
        EXPECT_EQ(Fake.UpdateNowCalls, 0);
    }
}

TEST(ShowChanges, AProbeThatOnlyOpensACellLeavesItsShowingToTheTicks) {
    SetUpShownGame({{0, 0}});
    BoardShown();
    ShowChanges(ProbeCell(0, 5));
    ASSERT_EQ(Fake.Repaints.size(), 1u);
    EXPECT_EQ(Fake.Repaints[0].Area, MovesTextRect);
}

class DealNewGameTest : public ResultsFolder {};

TEST_F(DealNewGameTest, AsksForTheWholeWindowThenReadsTheResultsAgain) {
    SetUpGame({});
    ResultsTable.Rows[2][3].Moves = 5;
    Game.Level = 6;
    DealNewGame();
    EXPECT_EQ(Game.FoxesLeft, 6);
    ASSERT_EQ(Fake.Repaints.size(), 1u);
    EXPECT_TRUE(Fake.Repaints[0].Whole);
    EXPECT_TRUE(std::filesystem::exists(ResultsPath));
    EXPECT_EQ(ResultsTable.Rows[2][3].Moves, EmptyRowMoves);
}

// What the fake saw as the first dialog of a finished game opened.
int32_t UpdatesWhenDialogOpened;
size_t RepaintsWhenDialogOpened;
uint8_t BusyWhenDialogOpened;
void NoteDialog() {
    if (Fake.NameDialogs + Fake.Top10Dialogs + static_cast<int32_t>(Fake.MessageBoxes.size()) ==
        0) {
        UpdatesWhenDialogOpened = Fake.UpdateNowCalls;
        RepaintsWhenDialogOpened = Fake.Repaints.size();
        BusyWhenDialogOpened = Game.Busy;
    }
}

// Level 4, every fox caught, the last fox's cell one tick from settling.
void SetUpGameAboutToEnd() {
    SetUpShownGame({{1, 1, true}, {5, 5, true}, {5, 5, true}, {8, 3, true}});
    ResetResults();
    CellAt(1, 1).Frame = FrameDone;
    CellAt(5, 5).Frame = FrameDone;
    CellAt(8, 3).Frame = 16;
    Game.MoveCount = 7;
    BoardShown();
    Fake.OnModalOpen = NoteDialog;
    UpdatesWhenDialogOpened = -1;
    RepaintsWhenDialogOpened = 0;
    BusyWhenDialogOpened = 0;
}

TEST(OnCellTimer, RecordsAFinishedGameOnceAfterPaintingTheBoard) {
    SetUpGameAboutToEnd();
    OnCellTimer();
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Fake.NameDialogs, 1);
    EXPECT_EQ(Fake.Top10Dialogs, 1);
    EXPECT_EQ(UpdatesWhenDialogOpened, 1);
    ASSERT_EQ(RepaintsWhenDialogOpened, 1u);
    EXPECT_EQ(Fake.Repaints[0].Area, CellSpriteRect(8, 3));
    // The dialogs run within the tick: their modal loops' ticks find Busy set.
    EXPECT_EQ(BusyWhenDialogOpened, 1);
    EXPECT_EQ(Game.Busy, 0);
    EXPECT_EQ(ResultsTable.Rows[0][0].Moves, 7);
    for (int32_t tick = 0; tick < 40; ++tick) {
        OnCellTimer();
    }
    EXPECT_EQ(Fake.NameDialogs, 1);
    EXPECT_EQ(Fake.Top10Dialogs, 1);
    EXPECT_TRUE(Fake.MessageBoxes.empty());
    EXPECT_EQ(ResultsTable.Rows[0][1].Moves, EmptyRowMoves);
}

TEST(OnCellTimer, TheNextGameIsRecordedAgain) {
    SetUpGameAboutToEnd();
    OnCellTimer();
    ASSERT_EQ(Fake.NameDialogs, 1);
    Game.Level = 4;
    DealNewGame();
    EXPECT_EQ(Game.GameOver, 0);
    Fake.OnModalOpen = nullptr;
    // Play the new deal out by probing every fox's cell until all are caught.
    for (int32_t round = 0; round < 4 && Game.FoxesLeft > 0; ++round) {
        for (int32_t slot = 0; slot < 4; ++slot) {
            if (Game.FoxesLeft > 0) {
                ShowChanges(ProbeCell(Game.Foxes[slot].Col, Game.Foxes[slot].Row));
            }
        }
    }
    ASSERT_EQ(Game.FoxesLeft, 0);
    for (int32_t tick = 0; tick < 40 && Game.GameOver == 0; ++tick) {
        OnCellTimer();
    }
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Fake.NameDialogs + static_cast<int32_t>(Fake.MessageBoxes.size()), 2);
}

} // namespace
