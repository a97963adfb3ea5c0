// Tests of the cell timer and the animation tick with its repaints and the end of a game.
#include "rules/cell_tick.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results/results_file.h"
#include "results/top10.h"
#include "rules/probe.h"
#include "rules/rules_test_support.h"

namespace {

constexpr uint8_t W = FlagWaveOpened;
constexpr uint8_t S = FlagCaughtShown;

// Compares all four fields, since a tick may change the frame, the count and the recount mark
// together.
bool SameCell(const BoardCell& a, const BoardCell& b) {
    return a.Count == b.Count && a.Frame == b.Frame && a.Flags == b.Flags && a.Recount == b.Recount;
}

// std::to_string promotes the uint8_t fields to int, so a failure prints numbers and not
// characters.
std::string Describe(const BoardCell& c) {
    return "{count " + std::to_string(c.Count) + ", frame " + std::to_string(c.Frame) + ", flags " +
           std::to_string(c.Flags) + ", recount " + std::to_string(c.Recount) + "}";
}

// Moving and Asks differ for a wave-opened cell resting at 9: it still counts as unsettled, so the
// tick calls UpdateNow, but its picture stays and no area is asked for.
struct TickCase {
    const char* Name;
    int32_t Col;
    int32_t Row;
    BoardCell Before;
    BoardCell After;
    bool Moving; // the board is painted at once
    bool Asks;   // the cell's picture changed, so its area is asked for
    bool Wave;
};

TEST(TickCells, MovesEachKindOfCellAsItsStateSays) {
    // One free fox at (0, 0): (0, 5) sees it, (3, 8) sees none.
    const TickCase cases[] = {
        {"closed", 0, 5, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false, false},
        {"wave-opened rising from 1", 0, 5, {0, 1, W, 0}, {0, 2, W, 0}, true, true, false},
        {"wave-opened rising from 8", 0, 5, {0, 8, W, 0}, {0, 9, W, 0}, true, true, false},
        {"wave-opened at rest", 0, 5, {0, 9, W, 0}, {0, 9, W, 0}, true, false, false},
        {"probed rising from 1", 0, 5, {1, 1, 0, 0}, {1, 2, 0, 0}, true, true, false},
        {"probed reaching 10 refreshes the count",
         0,
         5,
         {0, 9, 0, 0},
         {1, 10, 0, 0},
         true,
         true,
         false},
        {"a refresh to 0 at 10 sends no wave",
         3,
         8,
         {4, 9, 0, 0},
         {0, 10, 0, 0},
         true,
         true,
         false},
        {"probed past 10 keeps its count", 0, 5, {4, 10, 0, 0}, {4, 11, 0, 0}, true, true, false},
        {"probed reaching 17", 0, 5, {1, 16, 0, 0}, {1, 17, 0, 0}, true, true, false},
        {"a fox's cell showing its catches rises",
         0,
         5,
         {1, 5, S, 0},
         {1, 6, S, 0},
         true,
         true,
         false},
        {"settled", 0, 5, {1, 17, 0, 0}, {1, 17, 0, 0}, false, false, false},
        {"running back from 17", 0, 5, {3, 17, 0, 1}, {3, 16, 0, 1}, true, true, false},
        {"running back from 10", 0, 5, {3, 10, 0, 1}, {3, 9, 0, 1}, true, true, false},
        {"recount due", 0, 5, {3, 9, 0, 1}, {1, 9, 0, 0}, true, true, false},
        {"a recount to 0 sends a wave", 3, 8, {3, 9, 0, 1}, {0, 9, 0, 0}, true, true, true},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpGame({{0, 0}});
        CellAt(c.Col, c.Row) = c.Before;
        // Comes after the cell is set, so that the starting state counts as already painted and
        // just the tick's own change can ask for a repaint.
        BoardShown();
        TickCells();
        EXPECT_TRUE(SameCell(CellAt(c.Col, c.Row), c.After)) << Describe(CellAt(c.Col, c.Row));
        EXPECT_EQ(BoardRepaints(), static_cast<int32_t>(Fake.Repaints.size()));
        // A wave changes many cells at once, so the check for a single sprite leaves that case
        // out.
        if (c.Asks && !c.Wave) {
            // Exactly the cell's sprite.
            ASSERT_EQ(Fake.Repaints.size(), 1u);
            EXPECT_EQ(Fake.Repaints[0].Area, CellSpriteRect(c.Col, c.Row));
        }
        EXPECT_EQ(Fake.Repaints.empty(), !c.Asks);
        EXPECT_EQ(Fake.UpdateNowCalls, c.Moving ? 1 : 0);
        // A case that starts with a wave-opened cell has that cell in the list already. The tick
        // does not clear the flag, so taking 1 off cannot go below zero.
        size_t waveCells = WaveOpenedCells().size() - ((c.Before.Flags & W) != 0 ? 1 : 0);
        EXPECT_EQ(waveCells > 0, c.Wave);
    }
}

// (5, 5) is 4 columns and 3 rows from the fox, so it is on none of its lines and the recount gives
// 0, which sends the wave.
TEST(TickCells, AWaveFromARecountMovesTheCellsTheScanHasStillToReach) {
    // No free fox sees (5, 5); the one at (1, 8) keeps the game going.
    SetUpGame({{1, 8}});
    // Frame 9 with Recount set makes the recount due in the very first tick.
    CellAt(5, 5) = BoardCell{2, 9, 0, 1};
    TickCells();
    // Column and row through (5, 5) hold 19 cells together, and the two diagonals add 9 and 8,
    // which makes 36.
    std::vector<std::string> opened = WaveOpenedCells();
    // Its four lines hold 36 cells; all but (5, 5) itself were closed.
    EXPECT_EQ(opened.size(), 35u);
    for (int32_t col = 0; col < 10; ++col) {
        for (int32_t row = 0; row < 10; ++row) {
            const BoardCell& cell = CellAt(col, row);
            if ((cell.Flags & W) == 0) {
                continue;
            }
            SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
            // Rows are scanned first, left to right within each.
            bool passed = row < 5 || (row == 5 && col < 5);
            // The wave leaves a cell at frame 1. One the scan has already passed stays there until
            // the next tick, and one still ahead is moved to 2 in this tick.
            EXPECT_EQ(cell.Frame, passed ? 1 : 2);
        }
    }
    // Fixed cells with their frames written out back up the loop, whose rule could be wrong in the
    // same way as the code: (0, 5) lies before (5, 5) in its row and (9, 5) after it.
    EXPECT_EQ(CellAt(5, 0).Frame, 1);
    EXPECT_EQ(CellAt(0, 5).Frame, 1);
    EXPECT_EQ(CellAt(9, 5).Frame, 2);
    EXPECT_EQ(CellAt(1, 9).Frame, 2);
    EXPECT_EQ(CellAt(9, 1).Frame, 1);
}

// Tick n leaves the frame at 1 + n. Tick 8 reaches 9 and still shows the stale 7; tick 9 reaches
// 10 and counts the one fox in the column.
TEST(TickCells, AProbedCellTakesSixteenTicksAndRefreshesOnTheNinth) {
    SetUpGame({{0, 0}});
    CellAt(0, 5) = BoardCell{7, 1, 0, 0}; // a stale count, so the refresh shows
    for (int32_t tick = 1; tick <= 16; ++tick) {
        SCOPED_TRACE(tick);
        TickCells();
        EXPECT_EQ(CellAt(0, 5).Frame, 1 + tick);
        EXPECT_EQ(CellAt(0, 5).Count, tick < 9 ? 7 : 1);
    }
    // The list is emptied so that the next tick, the seventeenth, can be seen to ask for nothing
    // once the cell is at 17.
    Fake.Repaints.clear();
    TickCells();
    EXPECT_EQ(CellAt(0, 5).Frame, 17);
    EXPECT_TRUE(Fake.Repaints.empty());
}

// Eight ticks take the cell from 1 to 9, where the wave flag holds it. The 30 ticks after that
// must neither move it nor ask for its area.
TEST(TickCells, AWaveOpenedCellRestsAtNineWithoutAskingForRepaints) {
    SetUpGame({{0, 0}});
    CellAt(0, 5) = BoardCell{0, 1, W, 0};
    for (int32_t tick = 1; tick <= 8; ++tick) {
        TickCells();
    }
    EXPECT_EQ(CellAt(0, 5).Frame, 9);
    Fake.Repaints.clear();
    Fake.UpdateNowCalls = 0;
    for (int32_t tick = 0; tick < 30; ++tick) {
        TickCells();
    }
    EXPECT_EQ(CellAt(0, 5).Frame, 9);
    // It counts as moving, so each tick paints what is pending, but its picture stays.
    EXPECT_EQ(BoardRepaints(), 0);
    EXPECT_EQ(Fake.UpdateNowCalls, 30);
    // The probe ends the rest at 9. Eight more ticks reach 17, and the first of them passes frame
    // 10, where the count changes from 0 to 1.
    ProbeCell(0, 5);
    for (int32_t tick = 1; tick <= 8; ++tick) {
        TickCells();
    }
    EXPECT_EQ(CellAt(0, 5).Frame, 17);
    EXPECT_EQ(CellAt(0, 5).Count, 1);
}

// Eight ticks run back from 17 to 9, the ninth recounts in place, and eight more rise to 17 again.
// The old count of 3 stays until the ninth tick.
TEST(TickCells, ARecountRunsBackRecountsAndSettlesInSeventeenTicks) {
    SetUpGame({{0, 0}});
    CellAt(0, 5) = BoardCell{3, 17, 0, 1};
    BoardShown();
    // The second 9 is the recount tick, which leaves the frame alone.
    const int32_t frames[] = {16, 15, 14, 13, 12, 11, 10, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    int32_t tick = 0;
    for (int32_t frame : frames) {
        ++tick;
        SCOPED_TRACE(tick);
        // Cleared on each pass, so the check below is for one repaint per tick, including the
        // ninth, where the count changes but the frame does not.
        Fake.Repaints.clear();
        TickCells();
        EXPECT_EQ(CellAt(0, 5).Frame, frame);
        EXPECT_EQ(CellAt(0, 5).Recount, tick < 9 ? 1 : 0);
        EXPECT_EQ(CellAt(0, 5).Count, tick < 9 ? 3 : 1);
        EXPECT_EQ(BoardRepaints(), 1);
    }
    Fake.Repaints.clear();
    TickCells();
    EXPECT_TRUE(Fake.Repaints.empty());
}

// (0, 5) sees one fox in its column and one in its row. When the first is caught during the
// opening, the cell is not marked for a recount, because the refresh at frame 10 will pick up the
// change and show 1.
TEST(TickCells, AnOpeningCellShowsTheCountAfterACatchMadeMeanwhile) {
    SetUpGame({{0, 0}, {5, 5}});
    ProbeCell(0, 5);
    EXPECT_EQ(CellAt(0, 5).Count, 2);
    TickCells();
    TickCells();
    TickCells();
    ProbeCell(0, 0); // catches the fox in its column
    EXPECT_EQ(CellAt(0, 5).Recount, 0);
    while (CellAt(0, 5).Frame < 10) {
        TickCells();
    }
    EXPECT_EQ(CellAt(0, 5).Count, 1);
}

// Frame 17 is settled with or without the caught flag, and closed cells stay at 0, so the tick
// skips both the repaint and UpdateNow.
TEST(TickCells, NothingUnsettledMeansNoRepaint) {
    SetUpGame({{0, 0}, {4, 7}});
    CellAt(3, 3) = BoardCell{1, 17, 0, 0};
    CellAt(4, 7) = BoardCell{2, 17, S, 0};
    TickCells();
    EXPECT_TRUE(Fake.Repaints.empty());
    EXPECT_EQ(Fake.UpdateNowCalls, 0);
}

// What the fake saw as the first dialog of a finished game opened.
int32_t UpdatesWhenDialogOpened;
size_t RepaintsWhenDialogOpened;
void NoteDialog() {
    // The hook runs before the fake counts the dialog, so the sum is 0 for the first one. Later
    // dialogs do not overwrite the noted numbers.
    if (Fake.NameDialogs + Fake.Top10Dialogs + static_cast<int32_t>(Fake.MessageBoxes.size()) ==
        0) {
        UpdatesWhenDialogOpened = Fake.UpdateNowCalls;
        RepaintsWhenDialogOpened = Fake.Repaints.size();
    }
}

// Level 4, every fox caught, the last fox's cell one tick from settling.
void SetUpGameAboutToEnd() {
    // Two foxes share (5, 5), so the four foxes stand on three cells.
    SetUpGame({{1, 1, true}, {5, 5, true}, {5, 5, true}, {8, 3, true}});
    ResetResults();
    CellAt(1, 1).Frame = FrameDone;
    CellAt(5, 5).Frame = FrameDone;
    CellAt(8, 3).Frame = 16;
    Game.MoveCount = 7;
    BoardShown();
    Fake.OnModalOpen = NoteDialog;
    // -1 means that no dialog opened, which 0 could not tell from a dialog opened before the board
    // was painted.
    UpdatesWhenDialogOpened = -1;
    RepaintsWhenDialogOpened = 0;
}

TEST(TickCells, RecordsAFinishedGameOnceAfterPaintingTheBoard) {
    SetUpGameAboutToEnd();
    TickCells();
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Fake.NameDialogs, 1);
    EXPECT_EQ(Fake.Top10Dialogs, 1);
    // One update and one repaint were already there when the dialog opened: the tick paints the
    // last cell before it records the result, so the player sees the finished board behind the
    // dialog.
    EXPECT_EQ(UpdatesWhenDialogOpened, 1);
    ASSERT_EQ(RepaintsWhenDialogOpened, 1u);
    EXPECT_EQ(Fake.Repaints[0].Area, CellSpriteRect(8, 3));
    EXPECT_EQ(ResultsTable.Rows[0][0].Moves, 7);
    // The foxes stay caught and their cells settled, so GameOver is what keeps further ticks from
    // recording the game again. The empty second row below confirms it.
    for (int32_t tick = 0; tick < 40; ++tick) {
        TickCells();
    }
    EXPECT_EQ(Fake.NameDialogs, 1);
    EXPECT_EQ(Fake.Top10Dialogs, 1);
    EXPECT_TRUE(Fake.MessageBoxes.empty());
    EXPECT_EQ(ResultsTable.Rows[0][1].Moves, EmptyRowMoves);
}

// NewGame sets GameOver back to 0, which lets the tick record a result once more.
TEST(TickCells, TheNextGameIsRecordedAgain) {
    SetUpGameAboutToEnd();
    TickCells();
    ASSERT_EQ(Fake.NameDialogs, 1);
    Game.Level = 4;
    NewGame();
    EXPECT_EQ(Game.GameOver, 0);
    Fake.OnModalOpen = nullptr;
    // Play the new deal out by probing every fox's cell until all are caught.
    for (int32_t round = 0; round < 4 && Game.FoxesLeft > 0; ++round) {
        for (int32_t slot = 0; slot < 4; ++slot) {
            if (Game.FoxesLeft > 0) {
                ProbeCell(Game.Foxes[slot].Col, Game.Foxes[slot].Row);
            }
        }
    }
    ASSERT_EQ(Game.FoxesLeft, 0);
    // Sixteen ticks take a cell from frame 1 to 17. The limit of 40 leaves room and still ends the
    // loop if the game does not finish.
    for (int32_t tick = 0; tick < 40 && Game.GameOver == 0; ++tick) {
        TickCells();
    }
    EXPECT_EQ(Game.GameOver, 1);
    // The first game gave one name dialog. The second may bring a name dialog or a message box,
    // and the sum accepts either.
    EXPECT_EQ(Fake.NameDialogs + static_cast<int32_t>(Fake.MessageBoxes.size()), 2);
}

// Busy is cleared even when the timer already runs, so it is set to 1 again before the second
// start. A repeated start sets no second timer, and a repeated stop kills nothing.
TEST(CellTimer, StartsOnceClearsBusyAndStopsOnce) {
    SetUpGame({});
    Game.Busy = 1;
    StartCellTimer();
    EXPECT_EQ(Game.Busy, 0);
    EXPECT_EQ(Game.CellTimerRunning, 1);
    EXPECT_EQ(Fake.TimersSet, 1);
    Game.Busy = 1;
    StartCellTimer();
    EXPECT_EQ(Game.Busy, 0);
    EXPECT_EQ(Fake.TimersSet, 1);
    StopCellTimer();
    EXPECT_EQ(Game.CellTimerRunning, 0);
    EXPECT_EQ(Fake.TimersKilled, 1);
    EXPECT_FALSE(Fake.TimerRunning);
    StopCellTimer();
    EXPECT_EQ(Fake.TimersKilled, 1);
    StartCellTimer();
    EXPECT_EQ(Fake.TimersSet, 2);
}

// CellTimerRunning stays 0 after a failed start. That keeps StopCellTimer from killing a timer
// that was not set and lets the next StartCellTimer try again.
TEST(CellTimer, AFailedStartLeavesItStoppedAndALaterStartTriesAgain) {
    SetUpGame({});
    Fake.TimerFails = true;
    Game.Busy = 1;
    StartCellTimer();
    EXPECT_EQ(Game.Busy, 0);
    EXPECT_EQ(Game.CellTimerRunning, 0);
    StopCellTimer();
    EXPECT_EQ(Fake.TimersKilled, 0);
    Fake.TimerFails = false;
    StartCellTimer();
    EXPECT_EQ(Game.CellTimerRunning, 1);
    EXPECT_EQ(Fake.TimersSet, 1);
}

} // namespace
