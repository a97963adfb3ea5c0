// Tests of the results file on the real file system: its empty state, its mask, a save that
// cannot be made whole, names and bytes left behind. What each state of the file on disk
// (missing, short, long, a folder, unreadable, read-only, deleted, ...) leads to is the fault
// table's, in results_faults_test.cpp.
#include "results/results_file.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <random>

#include "results/results_test_support.h"
#include "results/top10.h"
#include "rules/game_state.h"

namespace {

using ResultsFile = ResultsFolder;

TEST_F(ResultsFile, AnEmptyRowIsStoredWithItsMovesLowByteMasked) {
    LoadResults(); // creates the empty file and empties the tables
    SaveResults();
    Bytes file = ReadResultsFile();
    ASSERT_EQ(file.size(), 4320u);
    for (size_t row = 0; row < 60; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(file[72 * row + 0], ResultsMask); // the terminator, masked
        EXPECT_EQ(file[72 * row + 68], 100 ^ ResultsMask);
        EXPECT_EQ(file[72 * row + 69], 0);
        EXPECT_EQ(file[72 * row + 70], 0);
        EXPECT_EQ(file[72 * row + 71], 0);
    }
    // The table in memory is plain again after the save.
    EXPECT_TRUE(AllRowsEmpty());
}

TEST_F(ResultsFile, MovesAbove255KeepTheirUpperBytesUnmasked) {
    struct Case {
        int32_t Moves;
        uint8_t Stored[4]; // before the mask goes on the lowest byte
    };
    const Case cases[] = {{256, {0x00, 0x01, 0x00, 0x00}},
                          {0x01020304, {0x04, 0x03, 0x02, 0x01}},
                          {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
                          {INT32_MIN, {0x00, 0x00, 0x00, 0x80}}};
    LoadResults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Moves);
        ResetResults();
        ResultsTable.Rows[3][4].Moves = c.Moves;
        SaveResults();
        Bytes file = ReadResultsFile();
        size_t at = RowOffset(7, 5) + 68;
        EXPECT_EQ(file[at], c.Stored[0] ^ ResultsMask);
        EXPECT_EQ(file[at + 1], c.Stored[1]);
        EXPECT_EQ(file[at + 2], c.Stored[2]);
        EXPECT_EQ(file[at + 3], c.Stored[3]);
        // A reader that took the mask off all four bytes would see another number.
        uint32_t wrong = 0;
        for (int i = 3; i >= 0; --i) {
            wrong = (wrong << 8) |
                    static_cast<uint8_t>(file[at + static_cast<size_t>(i)] ^ ResultsMask);
        }
        EXPECT_NE(static_cast<int32_t>(wrong), c.Moves);
        ResetResults();
        LoadResults();
        EXPECT_EQ(RowOf(7, 5).Moves, c.Moves);
    }
}

TEST_F(ResultsFile, TheWholeNameFieldIsMaskedAndTheFillerIsNot) {
    LoadResults();
    ResultEntry& row = ResultsTable.Rows[0][0];
    std::memset(row.Name, 'q', sizeof row.Name);
    std::memcpy(row.Name, "Bo", 3);
    row.Filler[0] = 0x11;
    row.Filler[1] = 0x22;
    row.Filler[2] = 0x33;
    SaveResults();
    Bytes file = ReadResultsFile();
    EXPECT_EQ(file[0], 'B' ^ ResultsMask);
    EXPECT_EQ(file[1], 'o' ^ ResultsMask);
    EXPECT_EQ(file[2], ResultsMask);
    for (size_t i = 3; i < 65; ++i) {
        EXPECT_EQ(file[i], 'q' ^ ResultsMask) << i;
    }
    EXPECT_EQ(file[65], 0x11);
    EXPECT_EQ(file[66], 0x22);
    EXPECT_EQ(file[67], 0x33);
}

TEST(ScrambleResults, TwiceLeavesTheBlockAsItWas) {
    std::mt19937 random(17);
    auto* bytes = reinterpret_cast<uint8_t*>(&ResultsTable);
    for (size_t i = 0; i < sizeof ResultsTable; ++i) {
        bytes[i] = static_cast<uint8_t>(random());
    }
    ResultsTableBlock before = ResultsTable;
    ScrambleResults();
    EXPECT_NE(std::memcmp(&before, &ResultsTable, sizeof ResultsTable), 0);
    EXPECT_EQ(std::memcmp(before.Rows[2][2].Filler, ResultsTable.Rows[2][2].Filler, 3), 0);
    EXPECT_EQ(ResultsTable.Rows[2][2].Moves ^ before.Rows[2][2].Moves, ResultsMask);
    ScrambleResults();
    EXPECT_EQ(std::memcmp(&before, &ResultsTable, sizeof ResultsTable), 0);
}

TEST(ResetResults, WritesOnlyTheFirstNameByteAndTheMoves) {
    std::memset(&ResultsTable, 0xEE, sizeof ResultsTable);
    ResetResults();
    for (const auto& table : ResultsTable.Rows) {
        for (const ResultEntry& row : table) {
            EXPECT_EQ(row.Name[0], '\0');
            EXPECT_EQ(static_cast<uint8_t>(row.Name[1]), 0xEE);
            EXPECT_EQ(static_cast<uint8_t>(row.Name[64]), 0xEE);
            EXPECT_EQ(row.Filler[0], 0xEE);
            EXPECT_EQ(row.Moves, 100);
        }
    }
}

#ifndef _WIN32
// A save that cannot be made whole (here the file size limit, as a full disk would) leaves
// the old file exactly as it was and nothing beside it. In a child: the limit is the
// process's.
TEST_F(ResultsFile, ASaveThatCannotBeMadeWholeLeavesTheOldFile) {
    Bytes image = EmptyImage();
    PutRow(image, 4, 1, "Ann", 12);
    PutRow(image, 9, 10, "Zed", 99);
    for (size_t size : {size_t{4320}, size_t{9000}}) {
        SCOPED_TRACE(size);
        Bytes file = image;
        file.resize(size, 0x3C);
        WriteResultsFile(file);
        pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {
                4000, 4000
            };
            LoadResults();
            std::memcpy(ResultsTable.Rows[5][0].Name, "Cy", 3);
            ResultsTable.Rows[5][0].Moves = 33;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(2);
            }
            SaveResults();
            // The table in memory is plain again.
            ::_exit(EntryName(RowOf(9, 1)) == "Cy" && RowOf(9, 1).Moves == 33 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(ReadResultsFile(), file);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                                std::filesystem::directory_iterator()),
                  1);
    }
}
#endif

TEST_F(ResultsFile, ANameWithoutTerminatorReadsAsItsSixtyFiveBytes) {
    Bytes image = EmptyImage();
    const uint8_t filler[3] = {'F', 'G', 'H'};
    PutRow(image, 4, 1, std::string(65, 'A'), 50, filler);
    PutRow(image, 4, 2, "Bo", 60, filler);
    WriteResultsFile(image);
    LoadResults();
    EXPECT_EQ(EntryName(RowOf(4, 1)), std::string(65, 'A'));
    // Moving the row down copies its 65 name bytes and nothing behind them.
    ResultEntry& second = ResultsTable.Rows[0][1];
    second.Filler[0] = 1;
    second.Filler[1] = 2;
    second.Filler[2] = 3;
    Game.Level = 4;
    Game.MoveCount = 10;
    PlayerName[0] = '\0';
    InsertResult(1);
    EXPECT_EQ(EntryName(RowOf(4, 2)), std::string(65, 'A'));
    EXPECT_EQ(RowOf(4, 2).Moves, 50);
    EXPECT_EQ(RowOf(4, 2).Filler[0], 1);
    EXPECT_EQ(RowOf(4, 2).Filler[2], 3);
    EXPECT_EQ(EntryName(RowOf(4, 3)), "Bo");
}

TEST_F(ResultsFile, BytesLeftBehindByAShortFileNeverShow) {
    Bytes image = EmptyImage();
    for (int32_t rank = 1; rank <= 10; ++rank) {
        PutRow(image, 8, rank, "Alexander", 10 * rank);
    }
    WriteResultsFile(image);
    LoadResults();
    WriteResultsFile(Bytes(100, 0x41));
    LoadResults();
    EXPECT_TRUE(AllRowsEmpty());
    SaveResults();
    ResetResults();
    LoadResults();
    EXPECT_TRUE(AllRowsEmpty());
}

TEST_F(ResultsFile, ASavedTableReadsBackTheSame) {
    LoadResults();
    std::mt19937 random(5);
    auto* bytes = reinterpret_cast<uint8_t*>(&ResultsTable);
    for (size_t i = 0; i < sizeof ResultsTable; ++i) {
        bytes[i] = static_cast<uint8_t>(random());
    }
    ResultsTableBlock saved = ResultsTable;
    SaveResults();
    EXPECT_EQ(std::memcmp(&saved, &ResultsTable, sizeof ResultsTable), 0);
    std::memset(&ResultsTable, 0, sizeof ResultsTable);
    LoadResults();
    EXPECT_EQ(std::memcmp(&saved, &ResultsTable, sizeof ResultsTable), 0);
}

TEST(ResultsPath, AnEmptyPathGivesEmptyTablesAndWritesNothing) {
    ResultsPath.clear();
    std::memset(&ResultsTable, 0x77, sizeof ResultsTable);
    LoadResults();
    EXPECT_TRUE(AllRowsEmpty());
    SaveResults();
    EXPECT_TRUE(AllRowsEmpty());
}

// A table only shown (a shared folder, and no folder of the player's) is read as it
// stands, and nothing makes or writes the file.
TEST_F(ResultsFile, ATableOnlyShownIsNeverMadeNorWritten) {
    ResultsReadOnly = true;
    LoadResults();
    EXPECT_TRUE(AllRowsEmpty());
    EXPECT_FALSE(std::filesystem::exists(ResultsPath)) << "a missing file was made";

    Bytes image = EmptyImage();
    PutRow(image, 9, 1, "Shown", 20);
    WriteResultsFile(image);
    LoadResults();
    EXPECT_EQ(EntryName(RowOf(9, 1)), "Shown");
    std::strcpy(ResultsTable.Rows[9 - 4][0].Name, "Mine");
    SaveResults();
    EXPECT_EQ(ReadResultsFile(), image);
    ResultsReadOnly = false;
}

} // namespace
