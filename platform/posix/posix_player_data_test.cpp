// Tests of the player's data folder by the XDG rules, the checks of whose a folder or file is,
// the new-file copy and the results file's lock.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && Path.empty(); ++attempt) {
            fs::path candidate =
                fs::temp_directory_path() /
                ("quenmire-player-" + std::to_string(random()) + "-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                // The player's own whatever the umask: only such a folder is saved into.
                fs::permissions(candidate, fs::perms(0755), error);
                Path = candidate.string();
            }
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(Path, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(Path, ignored);
    }
    std::string Path;
};

// Sets or unsets an environment variable for one scope.
class EnvSetting {
  public:
    EnvSetting(const char* name, std::optional<std::string> value) : Name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string before Put runs, as setenv may invalidate the pointer that
            // getenv returned.
            Old = old;
        }
        Put(value);
    }
    // An Old without a value means the variable was unset before, so it is unset again rather than
    // left empty.
    ~EnvSetting() { Put(Old); }

  private:
    void Put(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(Name, value->c_str(), 1);
        } else {
            ::unsetenv(Name);
        }
    }
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* Name;
    std::optional<std::string> Old;
};

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits;
    // a failed stat gives 0.
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct DataHomeCase {
    const char* Name;
    std::optional<std::string> XdgDataHome; // relative to the test's folder unless absolute
    bool Absolute;                          // XdgDataHome is put under the test's folder
    std::string Expected;                   // relative to the test's folder
};

TEST(PlayerDataFolder, FollowsTheXdgRulesAndMakesTheFolderForThePlayerAlone) {
    const DataHomeCase cases[] = {
        {"unset: ~/.local/share", std::nullopt, false, "home/.local/share/quenmire/"},
        {"empty: ~/.local/share", std::string(), false, "home/.local/share/quenmire/"},
        {"relative: invalid, so ~/.local/share", std::string("data"), false,
         "home/.local/share/quenmire/"},
        {"relative with a dot: the same", std::string("./data"), false,
         "home/.local/share/quenmire/"},
        {"absolute: taken", std::string("/xdg/data"), true, "xdg/data/quenmire/"},
        {"absolute with closing slashes: one separator", std::string("/xdg/data//"), true,
         "xdg/data/quenmire/"},
    };
    for (const DataHomeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder base;
        ASSERT_FALSE(base.Path.empty());
        fs::create_directory(base.Path + "/home");
        fs::create_directory(base.Path + "/cwd");
        std::optional<std::string> xdg = c.XdgDataHome;
        if (xdg && c.Absolute) {
            // The value starts with a slash, so plain joining works: "/xdg/data//" becomes the
            // test's folder followed by "/xdg/data//".
            xdg = base.Path + *xdg;
        }
        // Both settings are declared after base, so they are undone before the folder they point
        // into is removed.
        EnvSetting home("HOME", base.Path + "/home");
        EnvSetting data("XDG_DATA_HOME", xdg);
        std::string cwd = fs::current_path().string();
        // Run from an empty folder, so that a relative value such as "data", if it were used,
        // would leave a folder here for the is_empty check to find.
        ASSERT_EQ(::chdir((base.Path + "/cwd").c_str()), 0);

        std::string folder = PlayerDataFolder();

        // Back before the checks and before base is removed, so the process never stands in a
        // deleted folder.
        ASSERT_EQ(::chdir(cwd.c_str()), 0);
        EXPECT_EQ(folder, base.Path + "/" + c.Expected);
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(base.Path + "/cwd")) << "a relative data home is not used";
        // Every folder it had to make is the player's alone.
        for (std::string made = folder.substr(0, folder.size() - 1); made != base.Path;
             made = fs::path(made).parent_path().string()) {
            // The climb for the unset case goes quenmire, share, .local, home and stops at the
            // base. The test made home with the default mode, so its bits say nothing about
            // PlayerDataFolder.
            if (made == base.Path + "/home") {
                continue; // made by the test
            }
            EXPECT_EQ(ModeOf(made) & 0077, 0u) << made;
        }
    }
}

TEST(PlayerDataFolder, TakesAnExistingFolderAsItIsAndRefusesAFileInItsPlace) {
    TempFolder base;
    ASSERT_FALSE(base.Path.empty());
    // The data home is the existing base folder itself, so quenmire is the only step that could
    // need making.
    EnvSetting data("XDG_DATA_HOME", base.Path);
    fs::create_directory(base.Path + "/quenmire");
    ::chmod((base.Path + "/quenmire").c_str(), 0750);
    EXPECT_EQ(PlayerDataFolder(), base.Path + "/quenmire/");
    EXPECT_EQ(ModeOf(base.Path + "/quenmire"), 0750u) << "the player's own choice is kept";

    fs::remove(base.Path + "/quenmire");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call. There mkdir reports EEXIST, which is tolerated, and the later S_ISDIR check
    // refuses the file.
    std::ofstream(base.Path + "/quenmire") << "a file";
    EXPECT_EQ(PlayerDataFolder(), "");
    EXPECT_EQ(ReadText(base.Path + "/quenmire"), "a file");
}

constexpr uid_t Nobody = 65534;

struct FolderCase {
    const char* Name;
    mode_t Mode;
    bool OtherOwner; // owned by another user (made so only as the superuser)
    bool Players;
};

// A game folder is the player's only when it is theirs and nobody else can write into it:
// a shared folder (a group's, or one with the sticky bit) sends the results elsewhere.
TEST(GameFolderIsPlayers, OnlyAFolderOfThePlayersThatNobodyElseCanWriteInto) {
    TempFolder base;
    ASSERT_FALSE(base.Path.empty());
    const bool root = ::geteuid() == 0;
    const FolderCase cases[] = {
        {"the player's, 0755", 0755, false, true},
        {"the player's, 0700", 0700, false, true},
        {"group-writable", 0775, false, false},
        {"group-writable with the sticky bit", 01775, false, false},
        {"writable by all with the sticky bit", 01777, false, false},
        {"writable by all", 0777, false, false},
        {"the player cannot make files in it", 0555, false, root},
        {"another user's", 0755, true, false},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.OtherOwner && !root) {
            continue;
        }
        const std::string folder = base.Path + "/" + std::to_string(&c - cases);
        ASSERT_TRUE(fs::create_directory(folder));
        ASSERT_EQ(::chmod(folder.c_str(), c.Mode), 0);
        if (c.OtherOwner) {
            ASSERT_EQ(::chown(folder.c_str(), Nobody, Nobody), 0);
        }
        EXPECT_EQ(GameFolderIsPlayers(folder + "/"), c.Players);
    }
    std::ofstream(base.Path + "/file") << "x";
    EXPECT_FALSE(GameFolderIsPlayers(base.Path + "/missing/"));
    EXPECT_FALSE(GameFolderIsPlayers(base.Path + "/file/"));
    EXPECT_FALSE(GameFolderIsPlayers(std::string("/tmp\0/", 6)));
}

// A data folder someone else made, or one others can write into, is not the player's.
TEST(PlayerDataFolder, IsNeverAFolderOthersCanWriteInto) {
    TempFolder base;
    ASSERT_FALSE(base.Path.empty());
    EnvSetting data("XDG_DATA_HOME", base.Path);
    fs::create_directory(base.Path + "/quenmire");
    ::chmod((base.Path + "/quenmire").c_str(), 0777);
    EXPECT_EQ(PlayerDataFolder(), "");
    ::chmod((base.Path + "/quenmire").c_str(), 0700);
    EXPECT_EQ(PlayerDataFolder(), base.Path + "/quenmire/");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((base.Path + "/quenmire").c_str(), Nobody, Nobody), 0);
        EXPECT_EQ(PlayerDataFolder(), "");
    }
}

struct ReplaceCase {
    const char* Name;
    mode_t FolderMode;
    bool Missing;      // no file at the path
    bool OtherOwns;    // the file (or the link) is another user's (superuser only)
    mode_t FileMode;   // of the file, when there is one
    bool LinkToShared; // the path is the player's link to a file in a shared folder
    bool Expected;
};

// The font and the help page are read only where nobody but the player and the
// administrator could have put them; a sticky shared folder keeps others from swapping an
// existing file of theirs.
TEST(OthersCanReplace, TellsWhetherSomeoneElseCouldPutOtherContentsThere) {
    TempFolder base;
    ASSERT_FALSE(base.Path.empty());
    const bool root = ::geteuid() == 0;
    const ReplaceCase cases[] = {
        {"the player's folder and file", 0755, false, false, 0644, false, false},
        {"the player's folder, no file", 0755, true, false, 0644, false, false},
        {"a group folder without the sticky bit", 0775, false, false, 0644, false, true},
        {"a sticky shared folder, the player's file", 01777, false, false, 0644, false, false},
        {"a sticky shared folder, no file yet", 01777, true, false, 0644, false, true},
        {"a sticky shared folder, another user's file", 01777, false, true, 0644, false, true},
        {"another user's file in the player's folder", 0755, false, true, 0644, false, true},
        {"a file others can write", 0755, false, false, 0666, false, true},
        {"the player's link to a file in a shared folder", 0755, false, false, 0644, true, true},
    };
    const std::string shared = base.Path + "/shared";
    ASSERT_TRUE(fs::create_directory(shared));
    ::chmod(shared.c_str(), 0777);
    std::ofstream(shared + "/target") << "x";
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.OtherOwns && !root) {
            continue;
        }
        const std::string folder = base.Path + "/" + std::to_string(&c - cases);
        const std::string path = folder + "/WILLROGE.ttf";
        ASSERT_TRUE(fs::create_directory(folder));
        if (c.LinkToShared) {
            fs::create_symlink(shared + "/target", path);
        } else if (!c.Missing) {
            std::ofstream(path) << "font";
            ::chmod(path.c_str(), c.FileMode);
            if (c.OtherOwns) {
                ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0);
            }
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.FolderMode), 0);
        EXPECT_EQ(OthersCanReplace(path), c.Expected);
    }
}

TEST(CreateFileHolding, MakesANewFileWholeOrNotAtAll) {
    TempFolder base;
    ASSERT_FALSE(base.Path.empty());
    const std::string bytes(4320, '\x5A');
    const std::string path = base.Path + "/foxres.dat";

    EXPECT_TRUE(CreateFileHolding(path, bytes.data(), static_cast<int32_t>(bytes.size())));
    EXPECT_EQ(ReadText(path), bytes);

    // A file already there is never replaced.
    const std::string other = "someone else's";
    // The new bytes do reach a passing file, but link fails because path exists, so the first
    // contents stay.
    EXPECT_FALSE(CreateFileHolding(path, other.data(), static_cast<int32_t>(other.size())));
    EXPECT_EQ(ReadText(path), bytes);

    EXPECT_FALSE(CreateFileHolding(base.Path + "/missing/foxres.dat", bytes.data(), 10));
    // Two bytes, a zero and an x: as a C string this name would end at the zero and mean the
    // existing path.
    EXPECT_FALSE(CreateFileHolding(path + std::string("\0x", 2), bytes.data(), 1));
    // A count of 0 is valid: WriteAll has nothing to loop over and the empty file is still linked
    // into place.
    EXPECT_TRUE(CreateFileHolding(base.Path + "/empty", bytes.data(), 0));
    EXPECT_EQ(fs::file_size(base.Path + "/empty"), 0u);

    // Nothing but the two files: no passing file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(base.Path), fs::directory_iterator()), 2);
}

} // namespace

namespace {

// A process that takes the results lock and holds it until killed; its answer comes down
// the pipe ('y' taken, 'n' refused).
pid_t HoldResultsLock(const std::string& path, char* answer) {
    int pipes[2];
    if (::pipe(pipes) != 0) {
        return -1;
    }
    pid_t child = ::fork();
    if (child == 0) {
        char taken = LockResultsFile(path) ? 'y' : 'n';
        (void)!::write(pipes[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(pipes[1]);
    *answer = ::read(pipes[0], answer, 1) == 1 ? *answer : '?';
    ::close(pipes[0]);
    return child;
}

// One writer per results file: a second process is kept out while the first runs, also
// after the first has saved (a save renames a new file over the old), and never after the
// first was killed.
TEST(LockResultsFile, KeepsEveryOtherProcessOutUntilTheHolderEnds) {
    TempFolder base;
    ASSERT_FALSE(base.Path.empty());
    const std::string path = base.Path + "/foxres.dat";
    const std::string table(4320, 'a');
    ASSERT_TRUE(CreateFileHolding(path, table.data(), 4320));
    char answer = 0;
    pid_t holder = HoldResultsLock(path, &answer);
    ASSERT_GT(holder, 0);
    ASSERT_EQ(answer, 'y');

    EXPECT_FALSE(LockResultsFile(path)) << "a second process took the lock";
    EXPECT_TRUE(OverwriteFileStart(path, table.data(), 4320));
    EXPECT_FALSE(LockResultsFile(path)) << "a save let a second process in";

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(LockResultsFile(path)) << "a killed holder still keeps the file";
    pid_t second = HoldResultsLock(path, &answer);
    EXPECT_EQ(answer, 'n') << "the lock did not keep another process out";
    ::kill(second, SIGKILL);
    ::waitpid(second, nullptr, 0);
    ReleaseResultsLock();
}

} // namespace
