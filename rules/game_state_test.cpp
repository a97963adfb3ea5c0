// Tests of the generator, the deal and the counting rule.
#include "rules/game_state.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

#include "rules/rules_test_support.h"

namespace {

// The first two draws are 0 because the seed goes to 1 and then to 134775814, and nine times
// either stays below 2^32, which leaves nothing in the high word. The deal test with tick count 0
// rests on the same six draws.
TEST(GameRandom, FromSeedZeroWithBoundNineGivesTheKnownDraws) {
    SetUpGame({});
    Game.RandomSeed = 0;
    const uint32_t expected[] = {0, 0, 7, 1, 2, 6};
    for (uint32_t want : expected) {
        EXPECT_EQ(GameRandom(9), want);
    }
}

// A bound of 0 still moves the seed on, so the sequence depends on the number of draws and not on
// the bounds asked for. From 0 the seed becomes 0 * 134775813 + 1 = 1, then 134775814.
TEST(GameRandom, EveryDrawAdvancesTheSeedOnceWhateverTheBound) {
    SetUpGame({});
    Game.RandomSeed = 0;
    GameRandom(0);
    EXPECT_EQ(Game.RandomSeed, 1u);
    GameRandom(1000);
    EXPECT_EQ(Game.RandomSeed, 134775814u);
    GameRandom(0xFFFFFFFFu);
    EXPECT_EQ(Game.RandomSeed, static_cast<uint32_t>(134775814ull * 134775813ull + 1));
}

// Seed 0x80000000 steps to 0x80000001, and twice that is 0x100000002, whose high word gives the
// draw 1. Seed 0xFFFFFFFE steps to 4025415671 and reaches 8, the top draw for bound 9.
TEST(GameRandom, TakesTheHighWordOfBoundTimesSeed) {
    struct Case {
        uint32_t SeedBefore;
        uint32_t Bound;
    };
    const Case cases[] = {{0xFFFFFFFEu, 9}, {0x12345678u, 0xFFFFFFFFu}, {0x80000000u, 2},
                          {7u, 1},          {0xDEADBEEFu, 0},           {0x0BADF00Du, 100}};
    for (const Case& c : cases) {
        SetUpGame({});
        Game.RandomSeed = c.SeedBefore;
        uint32_t draw = GameRandom(c.Bound);
        uint32_t seed = c.SeedBefore * 134775813u + 1u;
        EXPECT_EQ(Game.RandomSeed, seed);
        // The bound is widened before the multiplication; a 32-bit product would lose the very
        // bits that make up the draw.
        EXPECT_EQ(draw, static_cast<uint32_t>((static_cast<uint64_t>(c.Bound) * seed) >> 32));
        if (c.Bound > 0) {
            EXPECT_LT(draw, c.Bound);
        }
    }
}

TEST(SeedGameRandom, TakesTheTickCount) {
    SetUpGame({});
    Fake.Now = 0xCAFEBABEu;
    SeedGameRandom();
    EXPECT_EQ(Game.RandomSeed, 0xCAFEBABEu);
}

// Each fox takes two draws, column first, so the pairs are (0, 0), (7, 1) and (2, 6). Drawing the
// row first would put the second fox at (1, 7).
TEST(NewGame, DealsFromTheTickCountColumnBeforeRow) {
    SetUpGame({});
    Game.Level = 9;
    Fake.Now = 0;
    NewGame();
    // The draws 0, 0, 7, 1, 2, 6 give the first three slots.
    EXPECT_EQ(Game.Foxes[0].Col, 0);
    EXPECT_EQ(Game.Foxes[0].Row, 0);
    EXPECT_EQ(Game.Foxes[1].Col, 7);
    EXPECT_EQ(Game.Foxes[1].Row, 1);
    EXPECT_EQ(Game.Foxes[2].Col, 2);
    EXPECT_EQ(Game.Foxes[2].Row, 6);
}

TEST(NewGame, ClearsTheBoardTheSlotsAndTheCounters) {
    SetUpGame({{3, 3, true}, {4, 4}, {5, 5}, {6, 6}, {1, 1}, {2, 2}, {7, 7}, {8, 8}, {0, 8}});
    std::memset(Game.Board, 0xAB, sizeof Game.Board);
    // SetUpGame has filled all nine slots and set Level to 9; lowering it to 4 leaves five old
    // foxes that the deal must wipe.
    Game.Level = 4;
    Game.MoveCount = 57;
    Game.GameOver = 1;
    Game.Busy = 1;
    Game.CellTimerRunning = 1;
    NewGame();
    for (const auto& column : Game.Board) {
        for (const BoardCell& cell : column) {
            EXPECT_EQ(cell.Count + cell.Frame + cell.Flags + cell.Recount, 0);
        }
    }
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(Game.Foxes[slot].Caught, 0);
    }
    for (int32_t slot = 4; slot < FoxSlotCount; ++slot) {
        EXPECT_EQ(Game.Foxes[slot].Col, 0);
        EXPECT_EQ(Game.Foxes[slot].Row, 0);
        EXPECT_EQ(Game.Foxes[slot].Caught, 0);
    }
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_EQ(Game.FoxesLeft, 4);
    EXPECT_STREQ(Game.MovesText, "0");
    EXPECT_STREQ(Game.FoxesLeftText, "4");
    EXPECT_EQ(Game.GameOver, 0);
    // Neither the guard nor the timer belongs to the deal.
    EXPECT_EQ(Game.Busy, 1);
    EXPECT_EQ(Game.CellTimerRunning, 1);
    ASSERT_EQ(Fake.Repaints.size(), 1u);
    EXPECT_TRUE(Fake.Repaints[0].Whole);
    EXPECT_EQ(Fake.TimersSet + Fake.TimersKilled, 0);
}

TEST(NewGame, LevelNineShowsZeroMovesAndNineFoxes) {
    SetUpGame({});
    Game.Level = 9;
    NewGame();
    EXPECT_STREQ(Game.MovesText, "0");
    EXPECT_STREQ(Game.FoxesLeftText, "9");
    EXPECT_EQ(Game.FoxesLeft, 9);
}

// The path names a file that does not exist yet, and one row is given 5 moves. After the deal the
// file exists and the row reads EmptyRowMoves, so loading a missing file creates it and empties
// that row.
TEST(NewGame, EndsByLoadingTheResults) {
    SetUpGame({});
    auto folder =
        std::filesystem::temp_directory_path() / ("quenmire-newgame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ResultsPath = (folder / "foxres.dat").string();
    ResultsTable.Rows[2][3].Moves = 5;
    Game.Level = 6;
    NewGame();
    EXPECT_TRUE(std::filesystem::exists(ResultsPath));
    EXPECT_EQ(ResultsTable.Rows[2][3].Moves, EmptyRowMoves);
    std::filesystem::remove_all(folder);
    // ResultsPath outlives the test, so it must not go on naming the removed folder.
    ResultsPath.clear();
}

// Coordinates are drawn with bound 9 on a board of ten columns and ten rows, so column 9 and row 9
// stay free of foxes.
TEST(NewGame, NeverPlacesAFoxInTheLastColumnOrRow) {
    std::set<int32_t> columns;
    std::set<int32_t> rows;
    for (int32_t level = LowestLevel; level <= HighestLevel; ++level) {
        for (uint32_t now = 0; now < 3000; ++now) {
            SetUpGame({});
            Game.Level = level;
            // The odd multiplier wraps in 32 bits and gives 3000 different tick counts spread over
            // the whole range, where plain counting would try just the lowest ones.
            Fake.Now = now * 2654435761u;
            NewGame();
            for (int32_t slot = 0; slot < level; ++slot) {
                columns.insert(Game.Foxes[slot].Col);
                rows.insert(Game.Foxes[slot].Row);
            }
        }
    }
    // Every one of columns and rows 0..8 is reached, and nothing else.
    EXPECT_EQ(columns, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rows, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(NewGame, SharedCellsStillCountEveryFox) {
    // Find a deal in which two slots coincide; FoxesLeft still starts at Level.
    bool found = false;
    // Once found is set, no loop deals again, so Game still holds the matching deal when FoxesLeft
    // is read below.
    for (uint32_t now = 0; now < 10000 && !found; ++now) {
        SetUpGame({});
        Game.Level = 9;
        Fake.Now = now;
        NewGame();
        for (int32_t a = 0; a < 9 && !found; ++a) {
            for (int32_t b = a + 1; b < 9 && !found; ++b) {
                found = Game.Foxes[a].Col == Game.Foxes[b].Col &&
                        Game.Foxes[a].Row == Game.Foxes[b].Row;
            }
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(Game.FoxesLeft, 9);
}

TEST(NewGame, ALevelOutsideItsRangeNeverReachesPastTheSlots) {
    struct Case {
        int32_t Level;
        int32_t Dealt;
    };
    const Case cases[] = {{-7, 0}, {0, 0}, {3, 3}, {10, 9}, {1000, 9}, {INT32_MAX, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        SetUpGame({});
        Game.Level = c.Level;
        Game.MoveCount = 12;
        Fake.Now = 99;
        NewGame();
        // The fields behind the slots are untouched by the deal.
        EXPECT_EQ(Game.Level, c.Level);
        EXPECT_EQ(Game.MoveCount, 0);
        // Level stays as given and the number of foxes is limited instead. Were FoxesLeft taken
        // from Level itself, level 10 would start at 10 with nine foxes to catch, and the end
        // test, which needs 0, could not pass.
        EXPECT_EQ(Game.FoxesLeft, c.Dealt);
        EXPECT_EQ(FoxSlotsInUse(), c.Dealt);
        EXPECT_LE(CountFoxesInSight(0, 0), c.Dealt);
    }
}

// Col and Row name the cell that looks, not a fox. Expected counts the foxes not yet caught that
// stand in line with it.
struct SightCase {
    const char* Name;
    std::vector<FoxAt> Foxes;
    int32_t Col;
    int32_t Row;
    int32_t Expected;
};

// From (5, 6) the fox at (2, 3) is three columns and three rows away, so it is on a diagonal; from
// (3, 5) it is one column and two rows away and does not count.
TEST(CountFoxesInSight, FollowsColumnsRowsAndBothDiagonals) {
    const SightCase cases[] = {
        {"own cell", {{4, 4}}, 4, 4, 1},
        {"two foxes on one cell", {{4, 4}, {4, 4}}, 4, 4, 2},
        {"two foxes on one cell seen from afar", {{4, 4}, {4, 4}}, 4, 0, 2},
        {"a caught fox no longer counts on its own cell", {{4, 4, true}}, 4, 4, 0},
        {"a caught fox no longer counts elsewhere", {{4, 4, true}, {4, 4}}, 4, 9, 1},
        {"nothing in line", {{4, 4}}, 5, 6, 0},
        {"example column", {{2, 3}}, 0, 1, 1},
        {"example main diagonal", {{2, 3}}, 5, 6, 1},
        {"example other diagonal", {{2, 3}}, 4, 1, 1},
        {"example other diagonal below", {{2, 3}}, 0, 5, 1},
        {"example out of line", {{2, 3}}, 3, 5, 0},
        {"same row far away", {{0, 7}}, 9, 7, 1},
        {"a fox counts once though in column and diagonal", {{3, 3}}, 3, 3, 1},
        {"nothing blocks a line", {{0, 0}, {5, 5}}, 9, 9, 2},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpGame({});
        for (size_t i = 0; i < c.Foxes.size(); ++i) {
            // SetUpGame takes an initializer_list and cannot be given the vector, so the slots are
            // filled by hand. Level has to follow, or the foxes would lie beyond the slots in use.
            Game.Foxes[i] = Fox{c.Foxes[i].Col, c.Foxes[i].Row, c.Foxes[i].Caught};
        }
        Game.Level = static_cast<int32_t>(c.Foxes.size());
        EXPECT_EQ(CountFoxesInSight(c.Col, c.Row), c.Expected);
    }
}

TEST(CountFoxesInSight, SlotsBeyondTheLevelCountForNothing) {
    // Level 4: the zero slots 4..8 would read as foxes at (0, 0).
    SetUpGame({{5, 2}, {5, 2}, {5, 2}, {5, 2}});
    // (0, 9) shares column 0 with those zero slots and has no line to (5, 2), so the result tells
    // whether they are read.
    EXPECT_EQ(CountFoxesInSight(0, 9), 0);
    EXPECT_FALSE(IsFoxAt(0, 0));
    EXPECT_EQ(CaughtFoxesAt(0, 0), 0);
    Game.Level = 0;
    EXPECT_EQ(CountFoxesInSight(5, 2), 0);
    Game.Level = -3;
    EXPECT_EQ(CountFoxesInSight(5, 2), 0);
}

TEST(IsFoxAt, SeesFreeAndCaughtFoxesAndCaughtFoxesAtCountsOnlyCaughtOnes) {
    SetUpGame({{2, 2}, {2, 2, true}, {6, 1, true}, {8, 8}});
    struct Case {
        int32_t Col;
        int32_t Row;
        bool Fox;
        int32_t Caught;
    };
    // (1, 6) is the fox at (6, 1) with column and row exchanged, so a mix-up of the two would be
    // seen.
    const Case cases[] = {
        {2, 2, true, 1}, {6, 1, true, 1}, {8, 8, true, 0}, {1, 6, false, 0}, {9, 9, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Col) + "," + std::to_string(c.Row));
        EXPECT_EQ(IsFoxAt(c.Col, c.Row), c.Fox);
        EXPECT_EQ(CaughtFoxesAt(c.Col, c.Row), c.Caught);
    }
    Game.Foxes[0].Caught = 1;
    EXPECT_EQ(CaughtFoxesAt(2, 2), 2);
}

} // namespace
