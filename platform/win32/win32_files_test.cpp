// Tests of the Windows file calls on real files: what is created, truncated and refused.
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
    EXPECT_TRUE(GameFolderWritable(PathOf("")));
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
