// Tests of the probe: moves, catches, the refresh after a catch, the wave and the end test.
#include "rules/probe.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/cell_tick.h"
#include "rules/rules_test_support.h"

namespace {

using CellSet = std::set<std::pair<int32_t, int32_t>>;

CellSet Column(int32_t col) {
    CellSet cells;
    for (int32_t row = 0; row < 10; ++row) {
        cells.insert({col, row});
    }
    return cells;
}

CellSet Row(int32_t row) {
    CellSet cells;
    for (int32_t col = 0; col < 10; ++col) {
        cells.insert({col, row});
    }
    return cells;
}

CellSet Opened() {
    CellSet cells;
    for (int32_t col = 0; col < 10; ++col) {
        for (int32_t row = 0; row < 10; ++row) {
            if (CellAt(col, row).Frame != FrameClosed) {
                cells.insert({col, row});
            }
        }
    }
    return cells;
}

CellSet Union(std::initializer_list<CellSet> parts) {
    CellSet all;
    for (const CellSet& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

// Three of the four rays leave the board at their first step, so the diagonal adds just (1, 1) to
// (9, 9). The corner lies in both the column and the row, which gives 10 + 10 - 1 + 9 = 28 cells.
TEST(OpenWave, FromTheCornerReachesColumnRowAndDiagonal) {
    SetUpGame({});
    OpenWave(0, 0);
    CellSet diagonal{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}};
    CellSet expected = Union({Column(0), Row(0), diagonal});
    EXPECT_EQ(expected.size(), 28u);
    EXPECT_EQ(Opened(), expected);
    for (auto [col, row] : expected) {
        EXPECT_EQ(CellAt(col, row).Frame, 1);
        EXPECT_EQ(CellAt(col, row).Flags, FlagWaveOpened);
    }
}

TEST(OpenWave, FromInsideReachesAllFourRays) {
    SetUpGame({});
    OpenWave(4, 6);
    CellSet rays{{5, 5}, {6, 4}, {7, 3}, {8, 2}, {9, 1}, {3, 5}, {2, 4}, {1, 3},
                 {0, 2}, {5, 7}, {6, 8}, {7, 9}, {3, 7}, {2, 8}, {1, 9}};
    CellSet expected = Union({Column(4), Row(6), rays});
    EXPECT_EQ(expected.size(), 34u);
    EXPECT_EQ(Opened(), expected);
}

TEST(OpenWave, ChangesOnlyClosedCellsAndRaysPassOverOpenOnes) {
    SetUpGame({});
    // The values stand for Count, Frame, Flags and Recount, in that order.
    CellAt(2, 2) = BoardCell{3, 17, 0, 0}; // settled, on the ray
    CellAt(0, 5) = BoardCell{2, 12, FlagCaughtShown, 1};
    CellAt(7, 7) = BoardCell{0, 4, FlagWaveOpened, 0};
    OpenWave(0, 0);
    EXPECT_EQ(CellAt(2, 2).Frame, 17);
    EXPECT_EQ(CellAt(2, 2).Flags, 0);
    EXPECT_EQ(CellAt(2, 2).Count, 3);
    EXPECT_EQ(CellAt(0, 5).Frame, 12);
    EXPECT_EQ(CellAt(0, 5).Flags, FlagCaughtShown);
    EXPECT_EQ(CellAt(0, 5).Recount, 1);
    EXPECT_EQ(CellAt(7, 7).Frame, 4);
    // Beyond the open cells the ray goes on to the edge.
    EXPECT_EQ(CellAt(3, 3).Frame, 1);
    EXPECT_EQ(CellAt(8, 8).Frame, 1);
    EXPECT_EQ(CellAt(9, 9).Frame, 1);
}

// A wave writes Frame and Flags and nothing else: (5, 0) sees the fox at (5, 5), yet its Count
// stays 0.
TEST(OpenWave, WritesNoCountNoRecountNoMoveAndNoRepaint) {
    SetUpGame({{5, 5}, {8, 1}});
    OpenWave(0, 0);
    for (int32_t col = 0; col < 10; ++col) {
        for (int32_t row = 0; row < 10; ++row) {
            EXPECT_EQ(CellAt(col, row).Count, 0);
            EXPECT_EQ(CellAt(col, row).Recount, 0);
        }
    }
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_TRUE(Fake.Repaints.empty());
    // The wave starts no waves from the cells it opens: (9, 0) sees no fox, yet row 9
    // stays closed apart from the cells of the first wave's lines.
    EXPECT_EQ(CellAt(5, 9).Frame, FrameClosed);
}

TEST(AddMove, RaisesTheCountRewritesTheTextAndRepaintsItsRectangle) {
    SetUpGame({});
    Game.MoveCount = 41;
    AddMove();
    EXPECT_EQ(Game.MoveCount, 42);
    EXPECT_STREQ(Game.MovesText, "42");
    ASSERT_EQ(Fake.Repaints.size(), 1u);
    EXPECT_FALSE(Fake.Repaints[0].Whole);
    EXPECT_EQ(Fake.Repaints[0].Area, MovesTextRect);
}

// One probe of one cell: the foxes and the cell's state before it, then what it must change. The
// rows are written by position, so the fields have to keep this order.
struct ProbeCase {
    const char* Name;
    std::vector<FoxAt> Foxes;
    int32_t Col;
    int32_t Row;
    uint8_t Frame; // the probed cell before
    uint8_t Flags;
    int32_t Moves;  // counted by the probe
    int32_t Caught; // foxes caught by the probe
    uint8_t FrameAfter;
    uint8_t FlagsAfter;
    // True for a fox's cell beyond frame 1, even when its caught count was shown before and no
    // move is counted.
    bool BoardRepaint;
    bool Wave; // some other cell was opened by a wave
};

// ProbeCell looks for foxes before it touches the frame. With none in sight the wave opens a
// closed cell first, and the move is then counted through FlagWaveOpened instead of FrameClosed,
// still once. At frame 2 with a free fox two moves fall due: one for showing the caught count and
// one for the catch on an opened cell. At frame 1 neither applies.
TEST(ProbeCell, CountsMovesByTheCellsStateBefore) {
    const uint8_t W = FlagWaveOpened;
    const uint8_t S = FlagCaughtShown;
    // The last value of a row covers waves from two places. ProbeCell sends one when it sees no
    // free fox, and the refresh after a catch sends one when the caught fox was the last in sight,
    // as in the lone fox row, where (8, 1) has no line to (3, 3).
    const ProbeCase cases[] = {
        {"closed, no fox, count above 0", {{0, 0}}, 0, 5, 0, 0, 1, 0, 1, 0, false, false},
        {"closed, no fox, count 0", {{0, 0}}, 1, 2, 0, 0, 1, 0, 1, 0, false, true},
        {"wave-opened, rising", {{0, 0}}, 0, 5, 5, W, 1, 0, 5, 0, false, false},
        {"wave-opened at rest, count 0", {{0, 0}}, 1, 2, 9, W, 1, 0, 9, 0, false, true},
        {"probed before, no fox", {{0, 0}}, 0, 5, 12, 0, 0, 0, 12, 0, false, false},
        {"probed before, no fox, count 0", {{0, 0}}, 1, 2, 17, 0, 0, 0, 17, 0, false, true},
        {"fox's cell, first probe", {{3, 3}, {3, 8}}, 3, 3, 0, 0, 1, 1, 1, 0, false, false},
        {"two foxes, first probe", {{3, 3}, {3, 3}}, 3, 3, 0, 0, 1, 1, 1, 0, false, false},
        {"lone fox, first probe", {{3, 3}, {8, 1}}, 3, 3, 0, 0, 1, 1, 1, 0, false, true},
        {"frame 1, second fox there", {{3, 3, true}, {3, 3}}, 3, 3, 1, 0, 0, 1, 1, 0, false, true},
        {"frame 1, no free fox", {{3, 3, true}, {5, 0}}, 3, 3, 1, 0, 0, 0, 1, 0, false, true},
        {"frame 2, shown clear, free fox",
         {{3, 3, true}, {3, 3}},
         3,
         3,
         2,
         0,
         2,
         1,
         2,
         S,
         true,
         true},
        {"frame 17, shown clear, no free fox",
         {{3, 3, true}, {5, 0}},
         3,
         3,
         17,
         0,
         1,
         0,
         17,
         S,
         true,
         true},
        {"shown set, free fox", {{3, 3, true}, {3, 3}}, 3, 3, 17, S, 1, 1, 17, S, true, true},
        {"shown set, no free fox", {{3, 3, true}, {5, 0}}, 3, 3, 17, S, 0, 0, 17, S, true, true},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpGame({});
        int32_t caught = 0;
        for (size_t i = 0; i < c.Foxes.size(); ++i) {
            Game.Foxes[i] = Fox{c.Foxes[i].Col, c.Foxes[i].Row, c.Foxes[i].Caught};
            caught += c.Foxes[i].Caught ? 1 : 0;
        }
        Game.Level = static_cast<int32_t>(c.Foxes.size());
        Game.FoxesLeft = Game.Level - caught;
        Game.MoveCount = 10;
        FormatNumber(Game.MovesText, Game.MoveCount);
        FormatNumber(Game.FoxesLeftText, Game.FoxesLeft);
        CellAt(c.Col, c.Row).Frame = c.Frame;
        CellAt(c.Col, c.Row).Flags = c.Flags;
        int32_t leftBefore = Game.FoxesLeft;
        BoardShown();

        ProbeCell(c.Col, c.Row);

        EXPECT_EQ(Game.MoveCount - 10, c.Moves);
        EXPECT_EQ(std::string(Game.MovesText), std::to_string(Game.MoveCount));
        EXPECT_EQ(leftBefore - Game.FoxesLeft, c.Caught);
        EXPECT_EQ(std::string(Game.FoxesLeftText), std::to_string(Game.FoxesLeft));
        const BoardCell& cell = CellAt(c.Col, c.Row);
        EXPECT_EQ(cell.Frame, c.FrameAfter);
        EXPECT_EQ(cell.Flags, c.FlagsAfter);
        // A catch can lower the count after ProbeCell has stored it; RefreshCounts then corrects
        // the fox's cell at once. The lone fox's cell goes from 1 to 0 this way.
        EXPECT_EQ(cell.Count, CountFoxesInSight(c.Col, c.Row));
        EXPECT_EQ(cell.Recount, 0);
        EXPECT_EQ(Game.Busy, 0);
        EXPECT_EQ(BoardRepaints() > 0, c.BoardRepaint);
        int32_t movesRepaints = 0;
        int32_t foxesRepaints = 0;
        for (const RepaintRequest& r : Fake.Repaints) {
            EXPECT_FALSE(r.Whole);
            EXPECT_TRUE(InsideBoardSprites(r.Area) || r.Area == MovesTextRect ||
                        r.Area == FoxesLeftRect);
            movesRepaints += r.Area == MovesTextRect ? 1 : 0;
            foxesRepaints += r.Area == FoxesLeftRect ? 1 : 0;
        }
        EXPECT_EQ(movesRepaints, c.Moves);
        EXPECT_EQ(foxesRepaints, c.Caught);
        // The probe has cleared FlagWaveOpened on its own cell, and a wave skips cells that are no
        // longer closed, so a flagged cell here is a different one.
        EXPECT_EQ(WaveOpenedCells().empty(), !c.Wave);
    }
}

// Slot 0 is on the cell but caught, and slot 1 is elsewhere, so slot 2 is taken. A probe catches
// one fox at most, which leaves slot 3 free.
TEST(ProbeCell, ACatchTakesTheFirstFreeFoxOfTheCellInSlotOrder) {
    SetUpGame({{3, 3, true}, {6, 6}, {3, 3}, {3, 3}});
    ProbeCell(3, 3);
    EXPECT_EQ(Game.Foxes[1].Caught, 0);
    EXPECT_EQ(Game.Foxes[2].Caught, 1);
    EXPECT_EQ(Game.Foxes[3].Caught, 0);
}

// The first probe opens the cell for one move, and its catch at frame 1 is free. After the tick
// the frame is 2, so the second probe pays for showing the caught count and for the catch, 1 + 2 =
// 3. The third finds FlagCaughtShown set and no free fox and costs nothing.
TEST(ProbeCell, TwoFoxesOnACellCostThreeMovesWhenTheSecondProbeFollowsATick) {
    SetUpGame({{3, 3}, {3, 3}, {8, 1}});
    ProbeCell(3, 3);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_EQ(Game.FoxesLeft, 2);
    TickCells();
    ASSERT_EQ(CellAt(3, 3).Frame, 2);
    ProbeCell(3, 3);
    EXPECT_EQ(Game.MoveCount, 3);
    EXPECT_EQ(Game.FoxesLeft, 1);
    EXPECT_EQ(CellAt(3, 3).Flags, FlagCaughtShown);
    ProbeCell(3, 3);
    EXPECT_EQ(Game.MoveCount, 3);
    EXPECT_EQ(Game.FoxesLeft, 1);
    EXPECT_STREQ(Game.FoxesLeftText, "1");
}

// Without a tick the cell stays at frame 1, so the second probe meets neither condition that asks
// for a frame above 1: its catch is free and FlagCaughtShown stays clear.
TEST(ProbeCell, TwoFoxesOnACellCostOneMoveWhenProbedTwiceBeforeATick) {
    SetUpGame({{3, 3}, {3, 3}, {8, 1}});
    ProbeCell(3, 3);
    ProbeCell(3, 3);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_EQ(Game.FoxesLeft, 1);
    EXPECT_EQ(CellAt(3, 3).Flags, 0);
}

TEST(ProbeCell, ReprobingACellWhoseCountFellToZeroSendsItsWaveThen) {
    SetUpGame({{0, 0}, {5, 5}});
    ProbeCell(0, 5);
    EXPECT_EQ(CellAt(0, 5).Count, 2);
    EXPECT_EQ(Game.MoveCount, 1);
    ProbeCell(0, 5);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_TRUE(WaveOpenedCells().empty());
    // Setting Caught by hand bypasses CatchFoxAt and its refresh, so the cell's stored Count is
    // still 2 until the next probe works it out again.
    Game.Foxes[0].Caught = 1;
    Game.Foxes[1].Caught = 1;
    ProbeCell(0, 5);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_EQ(CellAt(0, 5).Count, 0);
    // The wave runs along row 5 and column 0. The probed cell was already at frame 1, so its own
    // wave does not flag it and no move is added.
    EXPECT_EQ(CellAt(9, 5).Flags, FlagWaveOpened);
    EXPECT_EQ(CellAt(0, 9).Flags, FlagWaveOpened);
}

TEST(ProbeCell, ProbingAWaveOpenedCellLetsItAnimateOnFromItsFrame) {
    SetUpGame({{0, 0}});
    CellAt(0, 5) = BoardCell{0, 9, FlagWaveOpened, 0};
    ProbeCell(0, 5);
    EXPECT_EQ(CellAt(0, 5).Count, 1);
    TickCells();
    EXPECT_EQ(CellAt(0, 5).Frame, 10);
}

// RefreshCounts treats the two kinds of cell differently. A fox's cell gets the new Count
// directly; another cell is marked for recount if its count changed and its frame is past
// FrameWaveRest. (7, 1) drops from 2 to 1 and is marked, while (4, 9) sees B alone before and
// after.
TEST(CatchFoxAt, RefreshesFoxCellsAtOnceAndMarksStaleDigitsForRecount) {
    // A at (1, 1) is caught; B at (4, 4) stands on its diagonal.
    SetUpGame({{1, 1}, {4, 4}});
    struct Cell {
        int32_t Col, Row;
        uint8_t Frame;
        uint8_t Flags;
        uint8_t Recount; // expected afterwards
    };
    const Cell cells[] = {
        {1, 5, 17, 0, 1},             // showed 1 (A), now 0
        {1, 6, 10, 0, 1},             // showed 1, lowest frame that shows a digit
        {1, 7, 9, 0, 0},              // still opening: refreshed at frame 10 instead
        {1, 8, 1, 0, 0},              // just probed
        {1, 9, 0, 0, 0},              // closed
        {1, 0, 9, FlagWaveOpened, 0}, // wave-opened
        {7, 1, 15, 0, 1},             // showed 2 (row of A, diagonal of B), now 1
        {4, 9, 17, 0, 0},             // showed 1 (column of B): unchanged
    };
    for (const Cell& c : cells) {
        BoardCell& cell = CellAt(c.Col, c.Row);
        cell.Frame = c.Frame;
        cell.Flags = c.Flags;
        // The counts are taken while A is still free, so the catch is what makes them stale.
        cell.Count = static_cast<uint8_t>(CountFoxesInSight(c.Col, c.Row));
    }
    CellAt(4, 4) = BoardCell{2, 0, 0, 0}; // B's closed cell shows A and itself
    CellAt(1, 1).Frame = 1;
    CatchFoxAt(1, 1);
    EXPECT_EQ(Game.Foxes[0].Caught, 1);
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.Col) + "," + std::to_string(c.Row));
        EXPECT_EQ(CellAt(c.Col, c.Row).Recount, c.Recount);
        EXPECT_EQ(CellAt(c.Col, c.Row).Frame, c.Frame);
    }
    // Fox cells, closed or open, take the count after the catch at once.
    EXPECT_EQ(CellAt(4, 4).Count, 1);
    EXPECT_EQ(CellAt(4, 4).Recount, 0);
    EXPECT_EQ(CellAt(1, 1).Count, 1);
    EXPECT_EQ(CellAt(1, 1).Recount, 0);
    // (1, 0) had its flag from the table. The catch sends no wave, since both fox cells still see
    // B.
    EXPECT_TRUE(WaveOpenedCells() == std::vector<std::string>{"1,0"});
}

TEST(CatchFoxAt, AFoxCellLeftSeeingNoFreeFoxSendsAWaveInTheSameProbe) {
    // A at (2, 2) was caught earlier and shows B in its column; catching B leaves A's cell
    // at 0, and its wave opens row 2, which no line of B's cell reaches.
    SetUpGame({{2, 2, true}, {2, 7}});
    CellAt(2, 2) = BoardCell{1, 17, 0, 0};
    // The probe itself sees one free fox and sends no wave. After the catch the refresh finds 0 at
    // (2, 2) and at (2, 7) and sends a wave from each.
    ProbeCell(2, 7);
    EXPECT_EQ(Game.FoxesLeft, 0);
    EXPECT_EQ(CellAt(2, 2).Count, 0);
    EXPECT_EQ(CellAt(9, 2).Flags, FlagWaveOpened);
    EXPECT_EQ(CellAt(9, 2).Frame, 1);
    EXPECT_EQ(CellAt(9, 7).Flags, FlagWaveOpened); // B's own row
}

// Calling CatchFoxAt directly leaves out the move that ProbeCell counts for opening a cell, so a
// move seen here comes from the catch.
TEST(CatchFoxAt, LowersFoxesLeftAndRepaintsItsText) {
    SetUpGame({{3, 3}, {3, 3}, {6, 0}});
    CellAt(3, 3).Frame = 1;
    CatchFoxAt(3, 3);
    EXPECT_EQ(Game.FoxesLeft, 2);
    EXPECT_STREQ(Game.FoxesLeftText, "2");
    EXPECT_EQ(Game.MoveCount, 0);
    ASSERT_EQ(Fake.Repaints.size(), 1u);
    EXPECT_EQ(Fake.Repaints[0].Area, FoxesLeftRect);
    // On an opened cell the catch is a move.
    CellAt(3, 3).Frame = 5;
    CatchFoxAt(3, 3);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_EQ(Game.FoxesLeft, 1);
    // No free fox left there: nothing caught, no move.
    CatchFoxAt(3, 3);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_EQ(Game.FoxesLeft, 1);
}

// Each of the three functions checks the cell itself, because Board is indexed directly by col and
// row. The extreme values are turned away before any arithmetic is done on them.
TEST(ProbeCell, CellsOffTheBoardAreIgnored) {
    const std::pair<int32_t, int32_t> outside[] = {{-1, 0}, {10, 0},        {0, -1},
                                                   {0, 10}, {INT32_MIN, 5}, {5, INT32_MAX}};
    for (auto [col, row] : outside) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        SetUpGame({{3, 3}, {0, 0}});
        GameState before = Game;
        ProbeCell(col, row);
        OpenWave(col, row);
        CatchFoxAt(col, row);
        EXPECT_EQ(std::memcmp(&before, &Game, sizeof Game), 0);
        EXPECT_TRUE(Fake.Repaints.empty());
    }
}

// A won position at level 4: every fox caught and settled, other cells closed or settled,
// and a wave-opened cell at rest.
void SetUpWonGame() {
    SetUpGame({{1, 1, true}, {5, 5, true}, {5, 5, true}, {8, 3, true}});
    CellAt(1, 1).Frame = FrameDone;
    CellAt(5, 5).Frame = FrameDone;
    CellAt(8, 3).Frame = FrameDone;
    CellAt(2, 7).Frame = FrameDone;
    // Frame 9 lies between closed and done and passes only because the flag marks the cell as
    // opened by a wave.
    CellAt(6, 0) = BoardCell{0, 9, FlagWaveOpened, 0};
}

// The end test wants FoxesLeft at 0, each fox's cell at FrameDone, no Recount pending and no
// probed cell from frame 1 up to 16. Each case starts afresh from the won position and applies its
// change, and GameOver follows the result.
TEST(IsGameWon, HoldsOnlyOnceEveryFoxIsCaughtAndTheBoardHasSettled) {
    struct Case {
        const char* Name;
        void (*Change)();
        bool Won;
    };
    const Case cases[] = {
        {"the won position", [] {}, true},
        {"a fox still free",
         [] {
             // EndTestPasses reads FoxesLeft and not Caught, so the pair is changed together.
             Game.Foxes[3].Caught = 0;
             Game.FoxesLeft = 1;
         },
         false},
        {"a fox's cell below 17", [] { CellAt(8, 3).Frame = 16; }, false},
        {"a recount pending on a settled cell", [] { CellAt(2, 7).Recount = 1; }, false},
        {"a recount pending on a closed cell", [] { CellAt(0, 9).Recount = 1; }, false},
        {"a probed cell at frame 1", [] { CellAt(0, 9).Frame = 1; }, false},
        {"a probed cell at frame 16", [] { CellAt(0, 9).Frame = 16; }, false},
        {"a wave-opened cell at frame 4",
         [] {
             CellAt(0, 9) = BoardCell{0, 4, FlagWaveOpened, 0};
         },
         true},
        {"the unused slots would read as a fox at (0, 0)", [] { CellAt(0, 0).Frame = 0; }, true},
    };
    // In the last case slots 4 to 8 are all zero and (0, 0) is closed. Level 4 keeps them out of
    // the loop over the foxes, so the position is still won.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpWonGame();
        c.Change();
        EXPECT_EQ(IsGameWon(), c.Won);
        EXPECT_EQ(Game.GameOver, c.Won ? 1 : 0);
    }
}

} // namespace
