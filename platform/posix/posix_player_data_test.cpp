// Tests of the player's data folder by the XDG rules, the writable check and the new-file copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        // A name that is already taken makes create_directory return false, so the loop draws
        // another and never adopts a folder it did not make. After 100 failures Path stays empty,
        // which the tests assert against.
        for (int attempt = 0; attempt < 100 && Path.empty(); ++attempt) {
            fs::path candidate =
                fs::temp_directory_path() /
                ("quenmire-player-" + std::to_string(random()) + "-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                Path = candidate.string();
            }
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        // Owner rights come back before the removal, since an ordinary user cannot delete the
        // entries of a folder that lacks the write bit.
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

TEST(GameFolderWritable, AnswersForTheFolderAsThePlayerFindsIt) {
    TempFolder base;
    ASSERT_FALSE(base.Path.empty());
    std::ofstream(base.Path + "/file") << "x";
    EXPECT_TRUE(GameFolderWritable(base.Path + "/"));
    EXPECT_FALSE(GameFolderWritable(base.Path + "/missing/"));
    EXPECT_FALSE(GameFolderWritable(base.Path + "/file/"));
    // The length of 6 keeps the zero byte and the slash after it. A C call would stop at the zero
    // and answer for /tmp instead.
    EXPECT_FALSE(GameFolderWritable(std::string("/tmp\0/", 6)));
    fs::create_directory(base.Path + "/locked");
    ::chmod((base.Path + "/locked").c_str(), 0555);
    if (::geteuid() != 0) { // the superuser writes anywhere
        EXPECT_FALSE(GameFolderWritable(base.Path + "/locked/"));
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
