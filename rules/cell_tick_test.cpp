// Tests of the animation tick, what it reports and the end of a game.
#include "rules/cell_tick.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/probe.h"
#include "rules/rules_test_support.h"
#include "rules/tick_cases_test_support.h"

namespace {

constexpr uint8_t W = FlagWaveOpened;
constexpr uint8_t S = FlagCaughtShown;

bool SameCell(const BoardCell& a, const BoardCell& b) {
    return a.Count == b.Count && a.Frame == b.Frame && a.Flags == b.Flags && a.Recount == b.Recount;
}

std::string Describe(const BoardCell& c) {
    return "{count " + std::to_string(c.Count) + ", frame " + std::to_string(c.Frame) + ", flags " +
           std::to_string(c.Flags) + ", recount " + std::to_string(c.Recount) + "}";
}

TEST(TickCells, MovesEachKindOfCellAsItsStateSays) {
    for (const TickCase& c : TickCases) {
        SCOPED_TRACE(c.Name);
        SetUpGame({{0, 0}});
        CellAt(c.Col, c.Row) = c.Before;
        GameChanges changes = TickCells();
        EXPECT_TRUE(SameCell(CellAt(c.Col, c.Row), c.After)) << Describe(CellAt(c.Col, c.Row));
        EXPECT_EQ(changes.BoardChanged, c.Moving);
        EXPECT_FALSE(changes.Dealt || changes.MovesChanged || changes.FoxesLeftChanged ||
                     changes.Won);
        // The rules ask nothing of the platform themselves.
        EXPECT_TRUE(Fake.Repaints.empty());
        EXPECT_EQ(Fake.UpdateNowCalls, 0);
        size_t waveCells = WaveOpenedCells().size() - ((c.Before.Flags & W) != 0 ? 1 : 0);
        EXPECT_EQ(waveCells > 0, c.Wave);
    }
}

TEST(TickCells, AWaveFromARecountMovesTheCellsTheScanHasStillToReach) {
    // No free fox sees (5, 5); the one at (1, 8) keeps the game going.
    SetUpGame({{1, 8}});
    CellAt(5, 5) = BoardCell{2, 9, 0, 1};
    TickCells();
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
            EXPECT_EQ(cell.Frame, passed ? 1 : 2);
        }
    }
    EXPECT_EQ(CellAt(5, 0).Frame, 1);
    EXPECT_EQ(CellAt(0, 5).Frame, 1);
    EXPECT_EQ(CellAt(9, 5).Frame, 2);
    EXPECT_EQ(CellAt(1, 9).Frame, 2);
    EXPECT_EQ(CellAt(9, 1).Frame, 1);
}

TEST(TickCells, AProbedCellTakesSixteenTicksAndRefreshesOnTheNinth) {
    SetUpGame({{0, 0}});
    CellAt(0, 5) = BoardCell{7, 1, 0, 0}; // a stale count, so the refresh shows
    for (int32_t tick = 1; tick <= 16; ++tick) {
        SCOPED_TRACE(tick);
        TickCells();
        EXPECT_EQ(CellAt(0, 5).Frame, 1 + tick);
        EXPECT_EQ(CellAt(0, 5).Count, tick < 9 ? 7 : 1);
    }
    EXPECT_FALSE(TickCells().BoardChanged);
    EXPECT_EQ(CellAt(0, 5).Frame, 17);
}

TEST(TickCells, AWaveOpenedCellRestsAtNineAndKeepsTheBoardDue) {
    SetUpGame({{0, 0}});
    CellAt(0, 5) = BoardCell{0, 1, W, 0};
    for (int32_t tick = 1; tick <= 8; ++tick) {
        TickCells();
    }
    EXPECT_EQ(CellAt(0, 5).Frame, 9);
    int32_t due = 0;
    for (int32_t tick = 0; tick < 30; ++tick) {
        due += TickCells().BoardChanged ? 1 : 0;
    }
    EXPECT_EQ(CellAt(0, 5).Frame, 9);
    // It counts as unsettled, so each tick reports the board due, though its picture stays.
    EXPECT_EQ(due, 30);
    ProbeCell(0, 5);
    for (int32_t tick = 1; tick <= 8; ++tick) {
        TickCells();
    }
    EXPECT_EQ(CellAt(0, 5).Frame, 17);
    EXPECT_EQ(CellAt(0, 5).Count, 1);
}

TEST(TickCells, ARecountRunsBackRecountsAndSettlesInSeventeenTicks) {
    SetUpGame({{0, 0}});
    CellAt(0, 5) = BoardCell{3, 17, 0, 1};
    const int32_t frames[] = {16, 15, 14, 13, 12, 11, 10, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    int32_t tick = 0;
    for (int32_t frame : frames) {
        ++tick;
        SCOPED_TRACE(tick);
        EXPECT_TRUE(TickCells().BoardChanged);
        EXPECT_EQ(CellAt(0, 5).Frame, frame);
        EXPECT_EQ(CellAt(0, 5).Recount, tick < 9 ? 1 : 0);
        EXPECT_EQ(CellAt(0, 5).Count, tick < 9 ? 3 : 1);
    }
    EXPECT_FALSE(TickCells().BoardChanged);
}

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

TEST(TickCells, NothingUnsettledMeansNothingDue) {
    SetUpGame({{0, 0}, {4, 7}});
    CellAt(3, 3) = BoardCell{1, 17, 0, 0};
    CellAt(4, 7) = BoardCell{2, 17, S, 0};
    GameChanges changes = TickCells();
    EXPECT_FALSE(changes.BoardChanged);
    EXPECT_FALSE(changes.Won);
}

// Level 4, every fox caught, the last fox's cell one tick from settling.
void SetUpGameAboutToEnd() {
    SetUpGame({{1, 1, true}, {5, 5, true}, {5, 5, true}, {8, 3, true}});
    CellAt(1, 1).Frame = FrameDone;
    CellAt(5, 5).Frame = FrameDone;
    CellAt(8, 3).Frame = 16;
    Game.MoveCount = 7;
}

TEST(TickCells, ReportsAWonGameOnceAndOnlyWithTheTickThatSettlesIt) {
    SetUpGameAboutToEnd();
    GameChanges changes = TickCells();
    EXPECT_TRUE(changes.Won);
    EXPECT_TRUE(changes.BoardChanged);
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Game.MoveCount, 7);
    for (int32_t tick = 0; tick < 40; ++tick) {
        EXPECT_FALSE(TickCells().Won);
    }
}

TEST(TickCells, TheNextGameIsWonAgain) {
    SetUpGameAboutToEnd();
    ASSERT_TRUE(TickCells().Won);
    Game.Level = 4;
    NewGame();
    EXPECT_EQ(Game.GameOver, 0);
    // Play the new deal out by probing every fox's cell until all are caught.
    for (int32_t round = 0; round < 4 && Game.FoxesLeft > 0; ++round) {
        for (int32_t slot = 0; slot < 4; ++slot) {
            if (Game.FoxesLeft > 0) {
                ProbeCell(Game.Foxes[slot].Col, Game.Foxes[slot].Row);
            }
        }
    }
    ASSERT_EQ(Game.FoxesLeft, 0);
    int32_t won = 0;
    for (int32_t tick = 0; tick < 40; ++tick) {
        won += TickCells().Won ? 1 : 0;
    }
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(won, 1);
}

} // namespace
