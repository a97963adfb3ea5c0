// Tests of the results file on the real file system: its empty state, its mask, a save that
// cannot be made whole, names and bytes left behind. What each state of the file on disk
// (missing, short, long, a folder, unreadable, read-only, deleted, ...) leads to is the fault
// table's, in results_faults_test.cpp.
#include "results/results_file.h"
#include "results/results_file_internal.h"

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
// The table as the save began, and whether it was otherwise when a write was refused: seen
// from the signal the refusal sends, while the save is still under way.
ResultsTableBlock TableAsSaveBegan;
volatile sig_atomic_t WritesRefused = 0;
volatile sig_atomic_t TableChangedWhileWriting = 0;

void NoteTableWhileWriting(int) {
    WritesRefused = 1;
    if (std::memcmp(&TableAsSaveBegan, &ResultsTable, sizeof ResultsTable) != 0) {
        TableChangedWhileWriting = 1;
    }
}

// A save that cannot be made whole (here the file size limit, as a full disk would) leaves
// the old file exactly as it was and nothing beside it, answers that it did not land, and
// never touches the table in memory, not even while it writes. In a child: the limit is
// the process's.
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
            ::signal(SIGXFSZ, NoteTableWhileWriting);
            struct rlimit limit {
                4000, 4000
            };
            LoadResults();
            std::memcpy(ResultsTable.Rows[5][0].Name, "Cy", 3);
            ResultsTable.Rows[5][0].Moves = 33;
            TableAsSaveBegan = ResultsTable;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(2);
            }
            const bool landed = SaveResults();
            int failed = 0;
            failed |= landed ? 4 : 0;
            failed |= WritesRefused == 0 ? 8 : 0;
            failed |= TableChangedWhileWriting != 0 ? 16 : 0;
            failed |=
                std::memcmp(&TableAsSaveBegan, &ResultsTable, sizeof ResultsTable) != 0 ? 32 : 0;
            ::_exit(failed);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        const int failed = WEXITSTATUS(status);
        EXPECT_NE(failed, 2) << "the limit could not be set";
        EXPECT_FALSE(failed & 4) << "the save answered that it landed";
        EXPECT_FALSE(failed & 8) << "no write was refused: the limit was not reached";
        EXPECT_FALSE(failed & 16) << "the table changed while the save wrote";
        EXPECT_FALSE(failed & 32) << "the table changed";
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

// The file image of a table, encoded here row by row from the file's description.
Bytes ImageOf(const ResultsTableBlock& table) {
    Bytes image(4320);
    for (int32_t level = 4; level <= 9; ++level) {
        for (int32_t rank = 1; rank <= 10; ++rank) {
            const ResultEntry& row = table.Rows[level - 4][rank - 1];
            PutRow(image, level, rank, std::string(row.Name, sizeof row.Name), row.Moves,
                   row.Filler);
        }
    }
    return image;
}

// What is at a path: its kind, and its bytes when it is a file.
struct AtPath {
    std::filesystem::file_type Type;
    Bytes Content;
    bool operator==(const AtPath&) const = default;
};

AtPath Look(const std::filesystem::path& path) {
    std::error_code ignored;
    AtPath seen{std::filesystem::status(path, ignored).type(), {}};
    if (seen.Type == std::filesystem::file_type::regular) {
        std::ifstream in(path, std::ios::binary);
        seen.Content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seen;
}

void WriteGoodFile(const std::filesystem::path&, const std::filesystem::path& file) {
    Bytes image = EmptyImage();
    PutRow(image, 9, 1, "Ann", 30);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(4320));
}

// A save answers true only when the table's image landed in the file, and whatever it
// answers, the table in memory keeps every byte, those that mean nothing included.
TEST_F(ResultsFile, ASaveAnswersWhetherItLandedAndLeavesTheTableAsItWas) {
    using Step = void (*)(const std::filesystem::path& folder, const std::filesystem::path& file);
    struct Case {
        const char* Name;
        Step BeforeLoad; // null: no file
        Step BeforeSave; // null: nothing
        bool Lands;
    };
    const Case cases[] = {
        {"a missing file, made empty by the load", nullptr, nullptr, true},
        {"a whole file", WriteGoodFile, nullptr, true},
#ifndef _WIN32
        // The file cannot be replaced, so the save goes in place.
        {"the folder made read-only, the file in it", WriteGoodFile,
         [](const std::filesystem::path& d, const std::filesystem::path&) {
             std::filesystem::permissions(d, std::filesystem::perms::owner_write,
                                          std::filesystem::perm_options::remove);
         },
         true},
#endif
        {"the file deleted after the load", WriteGoodFile,
         [](const std::filesystem::path&, const std::filesystem::path& f) {
             std::filesystem::remove(f);
         },
         false},
        {"a folder put in the file's place", WriteGoodFile,
         [](const std::filesystem::path&, const std::filesystem::path& f) {
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         },
         false},
        // Skipped: the file then holds rows the table does not.
        {"the table not from the file (a folder stood there)",
         [](const std::filesystem::path&, const std::filesystem::path& f) {
             std::filesystem::create_directory(f);
         },
         [](const std::filesystem::path& d, const std::filesystem::path& f) {
             std::filesystem::remove(f);
             WriteGoodFile(d, f);
         },
         false},
        {"the file only shown", WriteGoodFile,
         [](const std::filesystem::path&, const std::filesystem::path&) { ResultsReadOnly = true; },
         false},
        {"no path", WriteGoodFile,
         [](const std::filesystem::path&, const std::filesystem::path&) { ResultsPath.clear(); },
         false},
    };
    std::mt19937 random(23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        const std::filesystem::path file = ResultsPath;
        if (c.BeforeLoad != nullptr) {
            c.BeforeLoad(folder_, file);
        }
        LoadResults();
        auto* bytes = reinterpret_cast<uint8_t*>(&ResultsTable);
        for (size_t i = 0; i < sizeof ResultsTable; ++i) {
            bytes[i] = static_cast<uint8_t>(random());
        }
        if (c.BeforeSave != nullptr) {
            c.BeforeSave(folder_, file);
        }
        const ResultsTableBlock before = ResultsTable;
        const AtPath there = Look(file);

        EXPECT_EQ(SaveResults(), c.Lands);
        EXPECT_EQ(std::memcmp(&before, &ResultsTable, sizeof ResultsTable), 0);
        if (c.Lands) {
            EXPECT_EQ(Look(file).Content, ImageOf(before));
        } else {
            EXPECT_TRUE(Look(file) == there) << "a save that did not land changed the file";
        }
        ResultsReadOnly = false;
        ResultsPath = file.string(); // for the folder's removal
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    }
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
