// Tests of the POSIX file calls: a read that fails part way, and what a save may write.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "tests/scratch_folder.h"

namespace {

// A read that fails part of the way through must not pass for a short file: the table
// would load empty and a save would then write it over the rows the file really holds.
// /proc/self/mem gives such a read: it returns the mapped page, then fails on the hole.
TEST(PosixFiles, AReadThatFailsPartWayReadsNothing) {
    const long page = sysconf(_SC_PAGESIZE);
    void* pages =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(munmap(static_cast<char*>(pages) + page, page), 0);
    FileHandle file = OpenFileForReading("/proc/self/mem");
    ASSERT_NE(file, NoFile);
    const auto at = static_cast<off_t>(reinterpret_cast<uintptr_t>(pages));
    std::vector<char> buffer(2 * page);

    ASSERT_EQ(lseek(static_cast<int>(file), at, SEEK_SET), at);
    EXPECT_EQ(ReadFileBytes(file, buffer.data(), static_cast<int32_t>(page)), page)
        << "the mapped page alone reads whole";
    ASSERT_EQ(lseek(static_cast<int>(file), at, SEEK_SET), at);
    EXPECT_EQ(ReadFileBytes(file, buffer.data(), static_cast<int32_t>(2 * page)), -1);

    CloseFile(file);
    munmap(pages, page);
}

// -- saving ---------------------------------------------------------------------------------

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

// A fresh folder of the player's own (mode 0700) for each case.
using SaveFolder = ScratchFolder;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAllTo(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

size_t EntriesIn(const std::string& folder) {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

const std::string NewTable(4320, 'N');

struct TailCase {
    const char* Name;
    off_t Tail;    // bytes after the table
    bool Replaced; // a new file is renamed over the old, else it is written in place
};

// A save costs the same for any file: a short tail goes with the new file, a long one stays
// where it is, byte for byte, and the file is written in place.
TEST(OverwriteFileStart, CopiesOnlyAShortTailAndWritesInPlaceBeyondIt) {
    const TailCase cases[] = {
        {"no tail", 0, true},
        {"a short tail", 700, true},
        {"a tail at the limit", CopiedTailLimit, true},
        {"a tail one byte longer", CopiedTailLimit + 1, false},
        {"a sparse tail of 3 GiB", off_t{3} << 30, false},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SaveFolder folder("save");
        ASSERT_TRUE(folder.Made());
        const std::string path = folder.Path().string() + "/foxres.dat";
        const std::string mark = "tail";
        WriteAllTo(path, std::string(4320, 'O'));
        ASSERT_EQ(::truncate(path.c_str(), 4320 + c.Tail), 0);
        if (c.Tail >= static_cast<off_t>(mark.size())) {
            std::fstream(path, std::ios::binary | std::ios::in | std::ios::out)
                .seekp(4320 + c.Tail - static_cast<off_t>(mark.size()))
                .write(mark.data(), static_cast<std::streamsize>(mark.size()));
        }
        const ino_t before = InodeOf(path);

        ASSERT_TRUE(OverwriteFileStart(path, NewTable.data(), 4320));

        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before, c.Replaced);
        EXPECT_EQ(after.st_size, 4320 + c.Tail);
        EXPECT_LT(after.st_blocks * 512, 1 << 20) << "the save filled in a sparse tail";
        std::ifstream in(path, std::ios::binary);
        std::string start(4320, '\0');
        in.read(start.data(), 4320);
        EXPECT_EQ(start, NewTable);
        if (c.Tail >= static_cast<off_t>(mark.size())) {
            std::string end(mark.size(), '\0');
            in.seekg(4320 + c.Tail - static_cast<off_t>(mark.size()));
            in.read(end.data(), static_cast<std::streamsize>(end.size()));
            EXPECT_EQ(end, mark);
        }
        EXPECT_EQ(EntriesIn(folder.Path().string()), 1u) << "the save left a file beside it";
    }
}

// A file much longer than the room left on its disk still takes a save.
TEST(OverwriteFileStart, ASparseFileOnASmallDiskStillSaves) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small disk needs the superuser";
    }
    SaveFolder folder("save");
    ASSERT_TRUE(folder.Made());
    if (::mount("quenmire-test", folder.Path().c_str(), "tmpfs", 0, "size=1m,mode=755") != 0) {
        GTEST_SKIP() << "no tmpfs could be mounted here";
    }
    const std::string path = folder.Path().string() + "/foxres.dat";
    WriteAllTo(path, std::string(4320, 'O'));
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
    EXPECT_TRUE(OverwriteFileStart(path, NewTable.data(), 4320));
    EXPECT_EQ(ReadAll(path).substr(0, 4320), NewTable);
    ::umount(folder.Path().c_str());
}

struct LinkCase {
    const char* Name;
    bool SharedLinkFolder;   // the link lies in a folder others can write into
    bool SharedTargetFolder; // it leads into such a folder
    bool OtherOwnsLink;      // the link is another user's (superuser only)
    bool Written;
};

// A save follows a link only where nobody but the player could have made or changed it:
// never another user's link to the player's files, nor one in or into a shared folder.
TEST(OverwriteFileStart, NeverWritesThroughALinkSomeoneElseCouldChange) {
    const bool root = ::geteuid() == 0;
    const LinkCase cases[] = {
        {"the player's link between the player's folders", false, false, false, true},
        {"a link in a shared folder", true, false, false, false},
        {"a link into a shared folder", false, true, false, false},
        {"another user's link", false, false, true, false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.OtherOwnsLink && !root) {
            continue;
        }
        SaveFolder folder("save");
        ASSERT_TRUE(folder.Made());
        const std::string here = folder.Path().string() + "/game";
        const std::string there = folder.Path().string() + "/elsewhere";
        fs::create_directory(here);
        fs::create_directory(there);
        ::chmod(here.c_str(), c.SharedLinkFolder ? 01777 : 0755);
        ::chmod(there.c_str(), c.SharedTargetFolder ? 01777 : 0755);
        const std::string target = there + "/bashrc";
        const std::string old = std::string(5000, 'B');
        WriteAllTo(target, old);
        ::symlink(target.c_str(), (here + "/foxres.dat").c_str());
        if (c.OtherOwnsLink) {
            ASSERT_EQ(::lchown((here + "/foxres.dat").c_str(), Nobody, Nobody), 0);
        }

        EXPECT_EQ(OverwriteFileStart(here + "/foxres.dat", NewTable.data(), 4320), c.Written);
        EXPECT_EQ(ReadAll(target), c.Written ? NewTable + old.substr(4320) : old);
        EXPECT_TRUE(fs::is_symlink(here + "/foxres.dat")) << "the link itself was replaced";
    }
}

// The pid of a process that has ended.
pid_t EndedProcess() {
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// Files that killed saves left never pile up: the next save removes those whose process
// is gone, and nothing else.
TEST(OverwriteFileStart, RemovesWhatKilledSavesLeftAndNothingElse) {
    SaveFolder folder("save");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.Path().string() + "/foxres.dat";
    WriteAllTo(path, std::string(4320, 'O'));
    const std::string ended = std::to_string(EndedProcess());
    const std::string left[] = {"foxres.dat." + ended + "-0.tmp",
                                "foxres.dat." + ended + "-17.tmp"};
    // A live process's save (pid 1 always runs), other patterns, another file's.
    const std::string kept[] = {"foxres.dat.1-0.tmp",
                                "foxres.dat.bak",
                                "foxres.dat.12-a.tmp",
                                "foxres.dat." + ended + ".tmp",
                                "other.dat." + ended + "-0.tmp",
                                "foxres.dat." + ended + "-0.tmp.old"};
    for (const std::string& name : left) {
        WriteAllTo(folder.Path().string() + "/" + name, "left");
    }
    for (const std::string& name : kept) {
        WriteAllTo(folder.Path().string() + "/" + name, "kept");
    }

    ASSERT_TRUE(OverwriteFileStart(path, NewTable.data(), 4320));

    for (const std::string& name : left) {
        EXPECT_FALSE(fs::exists(folder.Path().string() + "/" + name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(folder.Path().string() + "/" + name)) << name;
    }
    EXPECT_EQ(ReadAll(path), NewTable);
}

} // namespace
