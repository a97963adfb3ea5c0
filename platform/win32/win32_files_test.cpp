// Tests of the Windows file calls on real files: what is created, truncated and refused.
#include <cstring>
#include <fstream>
#include <iterator>

#include <windows.h>
#include <winioctl.h>

#include "platform/win32/win32_test_support.h"

namespace {

// Reads in binary, so line-end bytes come back as they are on disk. A file that can't be opened
// gives an empty string, the same as an empty file, so a test that must tell the two apart asks
// FileExists as well.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) {
    // The unnamed stream truncates what was there and closes at the end of the statement, so the
    // bytes are out and no handle is left open when the next call opens the path.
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
    // CREATE_NEW fails on a name already taken, so there is no handle to close here.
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
    // Overwrites '0' and '1' and leaves the position at 2, in the middle of the file, where a cut
    // would show as the loss of "23456789".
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
    // Asking for 8 bytes of a 3-byte file is no error: the loop takes 3, meets a read of 0 and
    // returns the short count.
    EXPECT_EQ(ReadFileBytes(file, buffer, 8), 3);
    // The position now stands at the end; without going back, the next read would return 0.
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
    // The folder fails to open, and "NUL" opens but is closed again because it is no disk file.
    // The other three stop at UsablePath: an empty path, a name that alone reaches MAX_PATH, and
    // an embedded zero, at which an ANSI call would stop and see only "x.dat".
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
        // Each case starts from an empty folder, since the count of entries at the end must not
        // include the previous case's files.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string path = PathOf("foxres.dat");
        const std::string second = PathOf("second.dat");
        Write(path, c.Before);
        if (c.SecondName) {
            // With two links to the file, a move would give only this path the new bytes and leave
            // the other name on the old ones, so the save has to take the in-place way.
            ASSERT_TRUE(CreateHardLinkA(second.c_str(), path.c_str(), nullptr));
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.HeldSharing != 0) {
            // FILE_SHARE_DELETE is not among the shared rights, so the save can open the file for
            // writing but cannot move another over it, and has to fall back after its temporary
            // file is already made.
            held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, c.HeldSharing, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        EXPECT_TRUE(OverwriteFileStart(path, "WXYZ", 4));
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }
        // Four bytes go over the start: "0123456789" becomes "WXYZ456789", and "ab" becomes
        // "WXYZ". The length check keeps the pointer from running past the end of the shorter
        // text.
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

namespace {

// The volume and index that tell one file from another, whatever its name; empty when the
// file cannot be opened.
std::string FileIdentity(const std::string& path) {
    HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "";
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known
               ? std::to_string(info.dwVolumeSerialNumber) + ":" +
                     std::to_string(info.nFileIndexHigh) + ":" + std::to_string(info.nFileIndexLow)
               : "";
}

std::string Pattern(size_t length, unsigned seed) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// The bytes of disk the file takes, or -1. GetFileInformationByHandleEx is looked up, as
// the build targets Windows XP, whose headers leave it out.
int64_t DiskUsed(const std::string& path) {
    struct StandardInfo {
        LARGE_INTEGER AllocationSize;
        LARGE_INTEGER EndOfFile;
        DWORD NumberOfLinks;
        BOOLEAN DeletePending;
        BOOLEAN Directory;
    };
    using Query = BOOL(WINAPI*)(HANDLE, int, void*, DWORD);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandleEx")));
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    StandardInfo info{};
    const bool known = query != nullptr && file != INVALID_HANDLE_VALUE &&
                       query(file, 1 /* FileStandardInfo */, &info, sizeof info) != 0;
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return known ? info.AllocationSize.QuadPart : -1;
}

size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                             std::filesystem::directory_iterator()));
}

} // namespace

// A short tail is copied into a new file that replaces the old one whole; a longer one is
// kept where it lies and only the start is written, so a save never copies much.
TEST_F(Win32Files, OnlyAShortTailIsCopiedALongerOneIsKeptInPlace) {
    struct Case {
        const char* Name;
        size_t Tail;
        bool Replaced;
    };
    const size_t limit = static_cast<size_t>(CopiedTailLimit);
    const Case cases[] = {
        {"a few bytes", 6, true},
        {"at the limit", limit, true},
        {"one byte over", limit + 1, false},
        {"a few MiB", 3 * 1024 * 1024, false},
    };
    const std::string start = Pattern(4320, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string path = PathOf("foxres.dat");
        const std::string tail = Pattern(c.Tail, 7);
        Write(path, Pattern(start.size(), 3) + tail);
        const std::string before = FileIdentity(path);
        ASSERT_NE(before, "");

        ASSERT_TRUE(OverwriteFileStart(path, start.data(), static_cast<int32_t>(start.size())));
        EXPECT_TRUE(Contents(path) == start + tail) << "the start or the tail came out wrong";
        EXPECT_EQ(FileIdentity(path) != before, c.Replaced)
            << (c.Replaced ? "written in place" : "replaced by a copy");
        EXPECT_EQ(EntriesIn(folder_), 1u) << "something was left beside the file";
    }
}

// Past 4 GiB the size's high word counts too; the sparse file stays sparse, as no copy of
// its tail is made.
TEST_F(Win32Files, AFileOverFourGiBIsWrittenInPlaceWithoutACopy) {
    const std::string path = PathOf("foxres.dat");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = (4ll << 30) + 4096;
    DWORD written = 0;
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(WriteFile(file, "tail", 4, &written, nullptr));
    CloseHandle(file);
    const int64_t small = 1024 * 1024;
    const int64_t used = DiskUsed(path);
    if (used < 0 || used > small) {
        GTEST_SKIP() << "this file system cannot hold a sparse file";
    }
    const std::string before = FileIdentity(path);

    ASSERT_TRUE(OverwriteFileStart(path, "WXYZ", 4));
    EXPECT_EQ(FileIdentity(path), before);
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(end.QuadPart) + 4);
    EXPECT_LE(DiskUsed(path), small) << "the tail was copied";
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    char last[4] = {};
    in.read(head, 4);
    in.seekg(end.QuadPart);
    in.read(last, 4);
    EXPECT_EQ(std::string(head, 4), "WXYZ");
    EXPECT_EQ(std::string(last, 4), "tail");
    EXPECT_EQ(EntriesIn(folder_), 1u);
}

// What a save cut off before its rename left behind goes at the next save, whichever way
// that save writes; a name of any other shape stays, and so does the new file of a save
// that is running (held open sharing no deletion).
TEST_F(Win32Files, ASaveRemovesTheNewFilesThatEarlierSavesLeftAndNothingElse) {
    const char* leftovers[] = {"foxres.dat.4242-0.tmp", "foxres.dat.1-17.tmp",
                               "foxres.dat.0123-000.tmp"};
    const char* others[] = {"foxres.dat.bak",          "foxres.dat.12-a.tmp",
                            "foxres.dat.-1.tmp",       "foxres.dat.12-.tmp",
                            "foxres.dat.12-3.tmp.old", "foxres.dat.x.12-3.tmp",
                            "foxres.dat.1 2-3.tmp",    "other.dat.12-3.tmp",
                            "xfoxres.dat.12-3.tmp",    "foxres.dat.12-3"};
    const char* running = "foxres.dat.77-1.tmp";
    const size_t tails[] = {6, static_cast<size_t>(CopiedTailLimit) + 1};
    for (size_t tail : tails) {
        SCOPED_TRACE(tail);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string path = PathOf("foxres.dat");
        Write(path, std::string(4 + tail, 'o'));
        for (const char* name : leftovers) {
            Write(PathOf(name), "left");
        }
        for (const char* name : others) {
            Write(PathOf(name), "other");
        }
        std::filesystem::create_directory(PathOf("foxres.dat.5-5.tmp"));
        Write(PathOf(running), "running");
        HANDLE held =
            CreateFileA(PathOf(running).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);

        EXPECT_TRUE(OverwriteFileStart(path, "WXYZ", 4));
        CloseHandle(held);
        for (const char* name : leftovers) {
            EXPECT_FALSE(FileExists(PathOf(name))) << name;
        }
        for (const char* name : others) {
            EXPECT_EQ(Contents(PathOf(name)), "other") << name;
        }
        EXPECT_TRUE(std::filesystem::is_directory(PathOf("foxres.dat.5-5.tmp")));
        EXPECT_EQ(Contents(PathOf(running)), "running");
        EXPECT_EQ(Contents(path), "WXYZ" + std::string(tail, 'o'));
        EXPECT_EQ(EntriesIn(folder_), std::size(others) + 3);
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
    // The probe asks for write access as the save does, so its failure shows that the refusal can
    // be expected here.
    if (probe == INVALID_HANDLE_VALUE) {
        EXPECT_FALSE(OverwriteFileStart(path, "WXYZ", 4));
        EXPECT_EQ(Contents(path), "0123456789");
    } else {
        CloseHandle(probe);
    }
    // DeleteFile refuses a read-only file, so the mark comes off before the folder has to be
    // cleared.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::create_directory(PathOf("a-folder"));
    EXPECT_FALSE(OverwriteFileStart(PathOf("a-folder"), "WXYZ", 4));
    EXPECT_TRUE(std::filesystem::is_empty(PathOf("a-folder")));
}

TEST(Win32FilesWithoutAFile, OperationsOnNoFileFail) {
    // Left unset on purpose: both calls must return before they touch it.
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
