// Tests of ranking a finished game and moving the rows.
#include "results/top10.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "results/results_file_internal.h"
#include "results/results_test_support.h"
#include "rules/game_state.h"

namespace {

// Fills the first ranks of the current level's table with these moves and the names
// "n1", "n2", ...; the other ranks stay empty.
void FillTable(const std::vector<int32_t>& moves) {
    // The reset comes first because several cases share one test body, and rows left from a longer
    // case would otherwise stay below the new ones.
    ResetResults();
    for (size_t i = 0; i < moves.size(); ++i) {
        // Levels 4 to 9 map to tables 0 to 5, so a test must set Game.Level before it calls this.
        // Neither index is checked here: a list may hold at most ten moves.
        ResultEntry& row = ResultsTable.Rows[Game.Level - 4][i];
        std::snprintf(row.Name, sizeof row.Name, "n%zu", i + 1);
        row.Moves = moves[i];
    }
}

using Top10 = EmptyTableAtLevel4;

// Rank 0 means no place in the table. An empty row counts as 100 moves, so 99 takes rank 1 of an
// empty table and 100 takes none. In 10 20 20 30, a 20 passes both equal rows and lands before the
// 30, at rank 4. The last case shows that 100 is no fixed limit: 120 still beats a stored 150.
TEST_F(Top10, FindRankPutsAResultBeforeTheFirstStrictlyWorseRow) {
    struct Case {
        const char* Name;
        std::vector<int32_t> Moves;
        int32_t MoveCount;
        int32_t Rank;
    };
    const std::vector<int32_t> oneToTen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Case cases[] = {
        {"empty table, 99", {}, 99, 1},
        {"empty table, 100", {}, 100, 0},
        {"empty table, 0", {}, 0, 1},
        {"empty table, negative", {}, -5, 1},
        {"empty table, lowest number", {}, INT32_MIN, 1},
        {"10 20 20 30, 20 goes behind the equal rows", {10, 20, 20, 30}, 20, 4},
        {"10 20 20 30, 9", {10, 20, 20, 30}, 9, 1},
        {"10 20 20 30, 10", {10, 20, 20, 30}, 10, 2},
        {"10 20 20 30, 30", {10, 20, 20, 30}, 30, 5},
        {"10 20 20 30, 99", {10, 20, 20, 30}, 99, 5},
        {"10 20 20 30, 100", {10, 20, 20, 30}, 100, 0},
        {"full table, one better than the tenth", oneToTen, 9, 10},
        {"full table, equal to the tenth", oneToTen, 10, 0},
        {"a stored row above 100 moves", {1, 2, 3, 4, 5, 6, 7, 8, 9, 150}, 120, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FillTable(c.Moves);
        Game.MoveCount = c.MoveCount;
        EXPECT_EQ(FindRank(), c.Rank);
    }
}

// Level 6 gets a full table that 50 moves cannot enter, while level 5 stays empty and gives rank
// 1. A search in the wrong table would swap the two answers.
TEST_F(Top10, FindRankReadsOnlyTheTableOfTheCurrentLevel) {
    Game.Level = 6;
    FillTable({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Game.MoveCount = 50;
    EXPECT_EQ(FindRank(), 0);
    Game.Level = 5;
    EXPECT_EQ(FindRank(), 1);
    // 3 and 10 lie just outside the levels that have a table; the other two are far out, where an
    // unchecked level would index outside the block.
    for (int32_t level : {3, 10, -1, INT32_MAX}) {
        Game.Level = level;
        EXPECT_EQ(FindRank(), 0) << level;
    }
}

// The rank comes from FindRank, so both functions are tested together. For 20 moves it is 4: n4
// with its 30 slides to rank 5, and the empty rows keep 100. In a full table the old tenth row
// drops out.
TEST_F(Top10, InsertingMovesTheWorseRowsDownByOne) {
    struct Case {
        const char* Name;
        std::vector<int32_t> Moves;
        int32_t MoveCount;
        std::vector<std::string> Names; // ranks 1..10 afterwards
        std::vector<int32_t> MovesAfter;
    };
    const Case cases[] = {
        {"10 20 20 30, 20 moves",
         {10, 20, 20, 30},
         20,
         {"n1", "n2", "n3", "New", "n4", "", "", "", "", ""},
         {10, 20, 20, 20, 30, 100, 100, 100, 100, 100}},
        {"10 20 20 30, 9 moves",
         {10, 20, 20, 30},
         9,
         {"New", "n1", "n2", "n3", "n4", "", "", "", "", ""},
         {9, 10, 20, 20, 30, 100, 100, 100, 100, 100}},
        {"rank 1 of a full table",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         0,
         {"New", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"rank 10 of a full table",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         9,
         {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "New"},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 9}},
        {"empty table",
         {},
         99,
         {"New", "", "", "", "", "", "", "", "", ""},
         {99, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FillTable(c.Moves);
        // The copy is taken after the fill and before the insert, so any difference in another
        // table comes from InsertResult.
        ResultsTableBlock before = ResultsTable;
        Game.MoveCount = c.MoveCount;
        std::strcpy(PlayerName, "New");
        InsertResult(FindRank());
        for (int32_t rank = 1; rank <= 10; ++rank) {
            EXPECT_EQ(NameAt(rank), c.Names[static_cast<size_t>(rank - 1)]) << rank;
            EXPECT_EQ(MovesAt(rank), c.MovesAfter[static_cast<size_t>(rank - 1)]) << rank;
        }
        // The other levels' tables are untouched.
        for (int32_t t = 1; t < 6; ++t) {
            // Comparing bytes also covers the fillers and whatever follows a name's terminator,
            // which NameAt would not show.
            EXPECT_EQ(std::memcmp(before.Rows[t], ResultsTable.Rows[t], 720), 0) << t;
        }
    }
}

// Row 2 moves down onto "Alexandra". Copying just 'B', 'o' and the terminator replaces "Ale" and
// leaves "xandra" behind it; copying the whole field would bring the x's of row 2 instead.
TEST_F(Top10, ANameIsCopiedUpToItsTerminatorAndNoFurther) {
    FillTable({1, 2});
    ResultEntry& second = ResultsTable.Rows[0][1];
    std::memset(second.Name, 'x', sizeof second.Name);
    // Three bytes include the terminator, so the name ends after "Bo" although x's fill the rest
    // of the field.
    std::memcpy(second.Name, "Bo", 3);
    std::strcpy(ResultsTable.Rows[0][2].Name, "Alexandra");
    second.Filler[0] = 9;
    Game.MoveCount = 1;
    InsertResult(2);
    const ResultEntry& third = ResultsTable.Rows[0][2];
    EXPECT_EQ(std::string(EntryName(third)), "Bo");
    EXPECT_EQ(std::string(third.Name + 3, 6), "xandra"); // the bytes after stay
    EXPECT_EQ(third.Filler[0], 0);                       // the filler does not move
}

// FindRank returns 0 for a result without a place, so InsertResult must take that value and change
// nothing. 11 is the first rank past the table, and levels 3 and 10 are tried with a valid rank so
// that the level alone has to stop the insert.
TEST_F(Top10, InsertResultIgnoresRanksAndLevelsWithoutARow) {
    FillTable({10, 20});
    ResultsTableBlock before = ResultsTable;
    Game.MoveCount = 5;
    for (int32_t rank : {0, 11, -1, INT32_MIN}) {
        InsertResult(rank);
    }
    Game.Level = 10;
    InsertResult(1);
    Game.Level = 3;
    InsertResult(1);
    EXPECT_EQ(std::memcmp(&before, &ResultsTable, sizeof ResultsTable), 0);
}

TEST_F(Top10, ALongestPlayerNameIsStoredWhole) {
    std::string name(62, 'k');
    // 62 letters and the terminator that c_str() supplies make 63 bytes.
    std::memcpy(PlayerName, name.c_str(), 63);
    Game.MoveCount = 3;
    InsertResult(1);
    EXPECT_EQ(NameAt(1), name);
}

} // namespace
