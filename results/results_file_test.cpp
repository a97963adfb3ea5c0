// Tests of the results file on the real file system: its empty state, mask, loading, saving.
#include "results/results_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <optional>
#include <random>

#include "results/results_test_support.h"
#include "results/top10.h"
#include "rules/game_state.h"

namespace {

using ResultsFile = ResultsFolder;

void FillWithJunk() {
    std::memset(&ResultsTable, 0x77, sizeof ResultsTable);
}

TEST_F(ResultsFile, AMissingFileIsCreatedEmptyAndTheTablesAreEmpty) {
    FillWithJunk();
    LoadResults();
    ASSERT_TRUE(std::filesystem::is_regular_file(ResultsPath));
    EXPECT_EQ(std::filesystem::file_size(ResultsPath), 0u);
    EXPECT_TRUE(AllRowsEmpty());
}

TEST_F(ResultsFile, AShortFileGivesEmptyTablesAndStaysAsItWas) {
    Bytes full = EmptyImage();
    PutRow(full, 4, 1, "Ann", 12);
    for (size_t size : {size_t{1}, size_t{72}, size_t{4319}}) {
        SCOPED_TRACE(size);
        Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        WriteResultsFile(part);
        FillWithJunk();
        LoadResults();
        EXPECT_TRUE(AllRowsEmpty());
        EXPECT_EQ(ReadResultsFile(), part);
    }
}

TEST_F(ResultsFile, AWholeFileIsTakenAsItStands) {
    Bytes image = EmptyImage();
    PutRow(image, 4, 1, "Ann", 12);
    PutRow(image, 6, 3, "Bo", 300);
    PutRow(image, 9, 10, "Zed", 99);
    PutRow(image, 7, 2, "Eve", -5); // no check of the values or their order
    WriteResultsFile(image);
    LoadResults();
    EXPECT_EQ(EntryName(RowOf(4, 1)), "Ann");
    EXPECT_EQ(RowOf(4, 1).Moves, 12);
    EXPECT_EQ(EntryName(RowOf(6, 3)), "Bo");
    EXPECT_EQ(RowOf(6, 3).Moves, 300);
    EXPECT_EQ(EntryName(RowOf(9, 10)), "Zed");
    EXPECT_EQ(RowOf(9, 10).Moves, 99);
    EXPECT_EQ(RowOf(7, 2).Moves, -5);
    EXPECT_EQ(EntryName(RowOf(5, 5)), "");
    EXPECT_EQ(RowOf(5, 5).Moves, 100);
    EXPECT_EQ(ReadResultsFile(), image);
}

TEST_F(ResultsFile, ALongerFileIsReadFromItsStartAndASaveLeavesItsTail) {
    Bytes image = EmptyImage();
    PutRow(image, 5, 1, "Kim", 33);
    Bytes tail(680);
    for (size_t i = 0; i < tail.size(); ++i) {
        tail[i] = static_cast<uint8_t>(i * 7);
    }
    Bytes file = image;
    file.insert(file.end(), tail.begin(), tail.end());
    WriteResultsFile(file);
    LoadResults();
    EXPECT_EQ(EntryName(RowOf(5, 1)), "Kim");
    EXPECT_EQ(RowOf(5, 1).Moves, 33);
    ResultsTable.Rows[1][1].Moves = 40;
    std::memcpy(ResultsTable.Rows[1][1].Name, "Lu", 3);
    SaveResults();
    PutRow(image, 5, 2, "Lu", 40);
    Bytes expected = image;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ReadResultsFile(), expected);
}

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

TEST_F(ResultsFile, ASaveToADeletedFileWritesNothing) {
    LoadResults();
    std::filesystem::remove(ResultsPath);
    ResultsTable.Rows[0][0].Moves = 3;
    SaveResults();
    EXPECT_FALSE(std::filesystem::exists(ResultsPath));
    // The next new game creates an empty file and shows empty tables.
    LoadResults();
    EXPECT_TRUE(std::filesystem::exists(ResultsPath));
    EXPECT_EQ(std::filesystem::file_size(ResultsPath), 0u);
    EXPECT_TRUE(AllRowsEmpty());
}

TEST_F(ResultsFile, AFolderInTheFilesPlaceIsNeitherReadNorWritten) {
    std::filesystem::create_directory(ResultsPath);
    FillWithJunk();
    LoadResults();
    EXPECT_TRUE(AllRowsEmpty());
    ResultsTable.Rows[0][0].Moves = 3;
    SaveResults();
    EXPECT_TRUE(std::filesystem::is_directory(ResultsPath));
    EXPECT_TRUE(std::filesystem::is_empty(ResultsPath));
}

// In node (the WebAssembly build) every program is root, whose file calls no permission
// stops, and no child can be forked to give that up: the permission cases skip there.
#ifdef __EMSCRIPTEN__
#define SKIP_WITHOUT_PRIVILEGE_DROP() GTEST_SKIP() << "node can neither fork nor drop root"
#else
#define SKIP_WITHOUT_PRIVILEGE_DROP()
#endif

#ifndef _WIN32
// Permissions do not stop the super-user, so as root the check runs in a child process
// that has given up root for the unprivileged user "nobody". True when check held.
bool HoldsWithoutPrivileges(const std::filesystem::path& folder, bool (*check)()) {
    if (::geteuid() != 0) {
        return check();
    }
    ::chmod(folder.c_str(), 0777);
    pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(2);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// No one but the super-user may write the file; the fixture's tear-down gives the
// permissions back.
class ReadOnly {
  public:
    explicit ReadOnly(const std::string& path) : holds_(::chmod(path.c_str(), 0444) == 0) {}
    bool Holds() const { return holds_; }

  private:
    bool holds_;
};

// No one but the super-user may read the file while this lives.
class Unreadable {
  public:
    explicit Unreadable(const std::string& path)
        : path_(path), holds_(::chmod(path.c_str(), 0) == 0) {}
    ~Unreadable() { ::chmod(path_.c_str(), 0644); }
    Unreadable(const Unreadable&) = delete;
    Unreadable& operator=(const Unreadable&) = delete;
    bool Holds() const { return holds_; }

  private:
    std::string path_;
    bool holds_;
};
#else
// Windows has no user to drop to here: a held handle's sharing refuses anyone alike.
bool HoldsWithoutPrivileges(const std::filesystem::path&, bool (*check)()) {
    return check();
}

// The read-only attribute, as a user sets it; where the file system lets writes through it
// anyway, also held open by a program that lets others only read, which every Windows honours.
// The fixture's tear-down takes the attribute off.
class ReadOnly {
  public:
    explicit ReadOnly(const std::string& path)
        : attribute_(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY) != 0) {
        if (attribute_ && !RefusesWriting(path)) {
            held_.emplace(path, FILE_SHARE_READ);
        }
    }
    bool Holds() const { return attribute_ && (!held_ || held_->Holds()); }

  private:
    bool attribute_;
    std::optional<HeldFile> held_;
};

// Held open while this lives by a handle that shares nothing, as another program that
// locked the file would: every other open of it fails with a sharing violation.
class Unreadable {
  public:
    explicit Unreadable(const std::string& path) : held_(path, 0) {}
    bool Holds() const { return held_.Holds(); }

  private:
    HeldFile held_;
};
#endif

Bytes ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ResultsFile, ASaveToAReadOnlyFileWritesNothing) {
    SKIP_WITHOUT_PRIVILEGE_DROP();
    bool held = HoldsWithoutPrivileges(folder_, [] {
        WriteWhole(ResultsPath, EmptyImage());
        ReadOnly readOnly(ResultsPath);
        if (!readOnly.Holds()) {
            return false;
        }
        LoadResults();
        ResultsTable.Rows[0][0].Moves = 3;
        SaveResults();
        return ReadWhole(ResultsPath) == EmptyImage() && ResultsTable.Rows[0][0].Moves == 3;
    });
    EXPECT_TRUE(held);
}

// Its rows are unknown, so the tables it gave are never saved over them: not even once
// the file can be written and read again (another program let go of it), until the next
// new game reads it.
TEST_F(ResultsFile, AFileThatCannotBeReadGivesEmptyTablesAndIsNeverWrittenOver) {
    SKIP_WITHOUT_PRIVILEGE_DROP();
    bool held = HoldsWithoutPrivileges(folder_, [] {
        Bytes image = EmptyImage();
        PutRow(image, 4, 1, "Ann", 12);
        PutRow(image, 8, 1, "Bob", 20);
        WriteWhole(ResultsPath, image);
        bool empty = false;
        {
            Unreadable unreadable(ResultsPath);
            if (!unreadable.Holds()) {
                return false;
            }
            std::memset(&ResultsTable, 0x77, sizeof ResultsTable);
            LoadResults();
            empty = AllRowsEmpty();
            std::memcpy(ResultsTable.Rows[5][0].Name, "Cy", 3);
            ResultsTable.Rows[5][0].Moves = 33;
            SaveResults();
        }
        SaveResults();
        bool untouched = ReadWhole(ResultsPath) == image && EntryName(RowOf(9, 1)) == "Cy";
        LoadResults();
        return empty && untouched && EntryName(RowOf(4, 1)) == "Ann" &&
               EntryName(RowOf(8, 1)) == "Bob";
    });
    EXPECT_TRUE(held);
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

} // namespace
