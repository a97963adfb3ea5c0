// Tests of the Windows file calls on real files: what is created, truncated and refused.
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/win32/win32_test_support.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

using Win32Files = TempFolder;

TEST_F(Win32Files, CreatingMakesAnEmptyFileAndNeverEmptiesAnExistingOne) {
    std::string path = PathOf("foxres.dat");
    FileHandle made = CreateEmptyFile(path);
    ASSERT_NE(made, NoFile);
    CloseFile(made);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    Write(path, "results");
    EXPECT_EQ(CreateEmptyFile(path), NoFile);
    EXPECT_EQ(Contents(path), "results");
}

TEST_F(Win32Files, WritingOpensOnlyAnExistingFileAndDoesNotTruncateIt) {
    std::string path = PathOf("foxres.dat");
    EXPECT_EQ(OpenFileForWriting(path), NoFile);
    EXPECT_FALSE(FileExists(path));

    Write(path, "0123456789");
    FileHandle file = OpenFileForWriting(path);
    ASSERT_NE(file, NoFile);
    ASSERT_TRUE(SeekFileStart(file));
    EXPECT_EQ(WriteFileBytes(file, "ab", 2), 2);
    // Writing nothing must not cut the file off where it stands.
    EXPECT_EQ(WriteFileBytes(file, "", 0), 0);
    CloseFile(file);
    EXPECT_EQ(Contents(path), "ab23456789");
}

TEST_F(Win32Files, ReadingReportsTheBytesThereAreFromTheStart) {
    std::string path = PathOf("short.dat");
    Write(path, "abc");
    FileHandle file = OpenFileForReading(path);
    ASSERT_NE(file, NoFile);
    char buffer[8] = {};
    EXPECT_EQ(ReadFileBytes(file, buffer, 8), 3);
    ASSERT_TRUE(SeekFileStart(file));
    EXPECT_EQ(ReadFileBytes(file, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_EQ(ReadFileBytes(file, buffer, -1), -1);
    CloseFile(file);
    EXPECT_EQ(OpenFileForReading(PathOf("missing.dat")), NoFile);
}

TEST_F(Win32Files, FoldersDevicesAndUnusablePathsAreRefused) {
    std::string folder = PathOf("a-folder");
    std::filesystem::create_directory(folder);
    const std::string refused[] = {folder, "NUL", "", PathOf(std::string(MAX_PATH, 'x').c_str()),
                                   std::string(PathOf("x.dat") + std::string(1, '\0') + "y")};
    for (const std::string& path : refused) {
        EXPECT_EQ(OpenFileForReading(path), NoFile) << path;
        EXPECT_EQ(OpenFileForWriting(path), NoFile) << path;
    }
    EXPECT_EQ(CreateEmptyFile(PathOf(std::string(MAX_PATH, 'x').c_str())), NoFile);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Overwriting a file's start: the tail stays, nothing is left beside the file, and where
// the file cannot be replaced (a second name, another program sharing writes but not
// deletion) the bytes still land, in place.
TEST_F(Win32Files, OverwritingTheStartKeepsTheTailAndWhatThePathMeans) {
    struct Case {
        const char* Name;
        const char* Before;
        bool SecondName;
        DWORD HeldSharing; // 0: not held
    };
    const Case cases[] = {
        {"shorter", "ab", false, 0},
        {"longer", "0123456789", false, 0},
        {"with a second name", "0123456789", true, 0},
        {"held sharing reads and writes", "0123456789", false, FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string path = PathOf("foxres.dat");
        const std::string second = PathOf("second.dat");
        Write(path, c.Before);
        if (c.SecondName) {
            ASSERT_TRUE(CreateHardLinkA(second.c_str(), path.c_str(), nullptr));
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.HeldSharing != 0) {
            held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, c.HeldSharing, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        EXPECT_TRUE(OverwriteFileStart(path, "WXYZ", 4));
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }
        std::string expected =
            std::string("WXYZ") + (std::strlen(c.Before) > 4 ? c.Before + 4 : "");
        EXPECT_EQ(Contents(path), expected);
        if (c.SecondName) {
            EXPECT_EQ(Contents(second), expected) << "the second name lost the file";
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                                std::filesystem::directory_iterator()),
                  c.SecondName ? 2 : 1)
            << "something was left beside the file";
    }
}

TEST_F(Win32Files, OverwritingCreatesNothingAndKeepsOutOfAReadOnlyFile) {
    const std::string path = PathOf("foxres.dat");
    EXPECT_FALSE(OverwriteFileStart(path, "WXYZ", 4));
    EXPECT_FALSE(FileExists(path));
    Write(path, "0123456789");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine keeps the attribute only as mode bits, which the super-user passes: the refusal
    // holds only where the file system refuses writing.
    HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        EXPECT_FALSE(OverwriteFileStart(path, "WXYZ", 4));
        EXPECT_EQ(Contents(path), "0123456789");
    } else {
        CloseHandle(probe);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::create_directory(PathOf("a-folder"));
    EXPECT_FALSE(OverwriteFileStart(PathOf("a-folder"), "WXYZ", 4));
    EXPECT_TRUE(std::filesystem::is_empty(PathOf("a-folder")));
}

TEST(Win32FilesWithoutAFile, OperationsOnNoFileFail) {
    char buffer[4];
    EXPECT_FALSE(SeekFileStart(NoFile));
    EXPECT_EQ(ReadFileBytes(NoFile, buffer, 4), -1);
    EXPECT_EQ(WriteFileBytes(NoFile, buffer, 4), -1);
    CloseFile(NoFile);
}

// The Windows game keeps its results beside the executable whatever the folder allows; the
// new-file copy is still whole or nothing, and never made over a file that is there.
TEST_F(Win32Files, TheResultsStayBesideTheGameAndANewFileIsMadeWholeOnly) {
    EXPECT_TRUE(GameFolderIsPlayers(PathOf("")));
    EXPECT_EQ(PlayerDataFolder(), "");

    std::string path = PathOf("foxres.dat");
    const std::string table(4320, 'Z');
    EXPECT_TRUE(CreateFileHolding(path, table.data(), static_cast<int32_t>(table.size())));
    EXPECT_EQ(Contents(path), table);
    EXPECT_FALSE(CreateFileHolding(path, "other", 5));
    EXPECT_EQ(Contents(path), table);
    EXPECT_FALSE(CreateFileHolding(PathOf("missing\\foxres.dat"), table.data(), 10));
    EXPECT_FALSE(FileExists(PathOf("missing\\foxres.dat")));
}
