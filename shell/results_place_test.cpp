// Tests of where the results file lives: beside the game, or the player's own, seeded once.
#include "shell/results_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "results/results_test_support.h"
#include "shell/shell_test_support.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as no bytes, just like an empty one, so absence has to be
// checked separately.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncating lets a test replace an existing file with a shorter one without leaving its old tail.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A table as a system-wide install may ship it, or an administrator may have left it.
Bytes ShippedTable() {
    // Two rows in different groups: a test can overwrite the first and still recognise the copied
    // table by the second.
    Bytes image = EmptyImage();
    PutRow(image, 9, 1, "Admin", 31);
    PutRow(image, 6, 1, "Shipped", 12);
    return image;
}

// The player's own table from an earlier run.
Bytes PlayersTable() {
    // Name and moves differ from the shipped row at the same place, so a wrong copy in either
    // direction shows.
    Bytes image = EmptyImage();
    PutRow(image, 9, 1, "Mine", 20);
    return image;
}

// The image is taken by value, so the caller's table stays as it was and can still serve as the
// expected result.
Bytes Appended(Bytes image, const Bytes& more) {
    image.insert(image.end(), more.begin(), more.end());
    return image;
}

// The game's folder and the player's data folder, fresh for each case.
class Folders {
  public:
    Folders() {
        std::random_device random;
        for (int32_t attempt = 0; attempt < 100 && Base.empty(); ++attempt) {
            fs::path candidate =
                fs::temp_directory_path() /
                ("quenmire-place-" + std::to_string(random()) + "-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                Base = candidate;
            }
        }
        if (!Base.empty()) {
            fs::create_directory(Base / "game");
            fs::create_directory(Base / "player");
            // The player's own whatever the umask: only such a folder is saved into.
            fs::permissions(Base / "player", fs::perms(0755));
        }
    }
    ~Folders() {
        std::error_code ignored;
        if (!Base.empty()) {
            fs::remove_all(Base, ignored);
        }
    }
    std::string Game() const { return (Base / "game").string() + "/"; }
    std::string Player() const { return (Base / "player").string() + "/"; }
    fs::path Base;
};

enum Place { Beside, Players };

struct PlaceCase {
    const char* Name;
    bool Players;                 // the game's folder is the player's own
    bool PlayerFolder;            // the platform has a player's folder
    std::optional<Bytes> Shipped; // the file beside the executable, if any
    bool Replaceable;             // others could have put the file beside the executable
    std::optional<Bytes> Earlier; // the player's file, if one is there already
    bool CopyFails;               // making the player's file fails (a full disk)
    Place Expected;
    bool ReadOnly;                     // the table is only shown
    std::optional<Bytes> PlayersAfter; // the player's file after the placing (none: absent)
};

using ResultsPlaceTest = ShellTest;

TEST_F(ResultsPlaceTest, ThePlaceAndTheSeedCopyFollowWhatTheFoldersAllow) {
    const Bytes shipped = ShippedTable();
    const Bytes mine = PlayersTable();
    const Bytes longer = Appended(shipped, Bytes(100, 0x77));
    const Bytes shortFile(shipped.begin(), shipped.begin() + 4319);
    const PlaceCase cases[] = {
        {"the player's folder keeps it beside the game", true, true, shipped, false, std::nullopt,
         false, Beside, false, std::nullopt},
        {"the player's folder without a file: beside, nothing copied", true, true, std::nullopt,
         false, std::nullopt, false, Beside, false, std::nullopt},
        {"a system-wide install: the player's, a copy of the shipped table", false, true, shipped,
         false, std::nullopt, false, Players, false, shipped},
        {"a longer shipped file: its table is copied, the rest is not", false, true, longer, false,
         std::nullopt, false, Players, false, shipped},
        {"nothing shipped: the player's, made later by loading", false, true, std::nullopt, false,
         std::nullopt, false, Players, false, std::nullopt},
        {"a shipped file short of a table: nothing copied", false, true, shortFile, false,
         std::nullopt, false, Players, false, std::nullopt},
        {"an empty shipped file: nothing copied", false, true, Bytes{}, false, std::nullopt, false,
         Players, false, std::nullopt},
        {"a file others could have put there is never copied", false, true, shipped, true,
         std::nullopt, false, Players, false, std::nullopt},
        {"the player's file is kept, never copied over", false, true, shipped, false, mine, false,
         Players, false, mine},
        {"an empty player's file (an earlier copy failed) is copied into", false, true, shipped,
         false, Bytes{}, false, Players, false, shipped},
        {"an empty player's file and nothing to copy stays empty", false, true, shortFile, false,
         Bytes{}, false, Players, false, Bytes{}},
        {"a copy that fails leaves no file", false, true, shipped, false, std::nullopt, true,
         Players, false, std::nullopt},
        {"no player's folder: beside the game, as before", false, false, shipped, false,
         std::nullopt, false, Beside, false, std::nullopt},
        {"no player's folder, and others could change the file: only shown", false, false, shipped,
         true, std::nullopt, false, Beside, true, std::nullopt},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        Folders folders;
        ASSERT_FALSE(folders.Base.empty());
        const fs::path beside = folders.Game() + "foxres.dat";
        const fs::path players = folders.Player() + "foxres.dat";
        if (c.Shipped) {
            WriteBytes(beside, *c.Shipped);
        }
        if (c.Earlier) {
            WriteBytes(players, *c.Earlier);
        }
        Fake.FolderIsPlayers = c.Players;
        Fake.PlayerFolder = c.PlayerFolder ? folders.Player() : "";
        Fake.HoldingFails = c.CopyFails;
        if (c.Replaceable) {
            Fake.Replaceable.insert(beside.string());
        }

        EXPECT_TRUE(TakeResultsFile(folders.Game()));

        EXPECT_EQ(Fake.FolderAsked, folders.Game());
        EXPECT_EQ(ResultsPath, (c.Expected == Beside ? beside : players).string());
        EXPECT_EQ(ResultsReadOnly, c.ReadOnly);
        // A file only shown takes no lock: players sharing it never keep each other out.
        EXPECT_EQ(Fake.ResultsLocked, c.ReadOnly ? "" : ResultsPath);
        // A portable game never makes a folder in the player's home.
        EXPECT_EQ(Fake.PlayerFolderAsked, c.Players ? 0 : 1);
        if (c.PlayersAfter) {
            EXPECT_EQ(ReadBytes(players), *c.PlayersAfter);
        } else {
            EXPECT_FALSE(fs::exists(players));
        }
        if (c.Shipped) {
            EXPECT_EQ(ReadBytes(beside), *c.Shipped) << "the file beside the game is only read";
        } else {
            EXPECT_FALSE(fs::exists(beside));
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folders.Player()), fs::directory_iterator()),
                  c.PlayersAfter ? 1 : 0)
            << "no passing file is left in the player's folder";
    }
}

TEST_F(ResultsPlaceTest, TheCopyIsMadeOnceAndThenThePlayersFileGoesItsOwnWay) {
    Folders folders;
    ASSERT_FALSE(folders.Base.empty());
    const fs::path beside = folders.Game() + "foxres.dat";
    WriteBytes(beside, ShippedTable());
    Fake.FolderIsPlayers = false;
    Fake.PlayerFolder = folders.Player();

    ASSERT_TRUE(TakeResultsFile(folders.Game()));
    LoadResults();
    EXPECT_EQ(EntryName(RowOf(9, 1)), "Admin");
    EXPECT_EQ(RowOf(9, 1).Moves, 31);
    EXPECT_EQ(EntryName(RowOf(6, 1)), "Shipped");

    // The player wins a place; the shipped table beside the game is not touched.
    std::strcpy(ResultsTable.Rows[9 - 4][0].Name, "Player");
    ResultsTable.Rows[9 - 4][0].Moves = 15;
    SaveResults();
    WriteBytes(beside, PlayersTable()); // the administrator ships another table later

    ASSERT_TRUE(TakeResultsFile(folders.Game()));
    LoadResults();
    EXPECT_EQ(EntryName(RowOf(9, 1)), "Player");
    EXPECT_EQ(RowOf(9, 1).Moves, 15);
    EXPECT_EQ(EntryName(RowOf(6, 1)), "Shipped");
}

TEST_F(ResultsPlaceTest, AFailedCopyGivesTheUsualEmptyFileOnLoading) {
    Folders folders;
    ASSERT_FALSE(folders.Base.empty());
    WriteBytes(folders.Game() + "foxres.dat", ShippedTable());
    Fake.FolderIsPlayers = false;
    Fake.PlayerFolder = folders.Player();
    Fake.HoldingFails = true;

    ASSERT_TRUE(TakeResultsFile(folders.Game()));
    LoadResults();

    EXPECT_EQ(ResultsPath, folders.Player() + "foxres.dat");
    EXPECT_TRUE(AllRowsEmpty());
    ASSERT_TRUE(fs::exists(ResultsPath));
    EXPECT_EQ(fs::file_size(ResultsPath), 0u);
}

TEST_F(ResultsPlaceTest, TheFontAndTheHelpPageStayInTheGamesFolder) {
    Folders folders;
    ASSERT_FALSE(folders.Base.empty());
    Fake.Folder = folders.Game();
    Fake.FolderIsPlayers = false;
    Fake.PlayerFolder = folders.Player();
    LoadResources();
    EXPECT_EQ(FontPath, folders.Game() + "WILLROGE.ttf");
    EXPECT_EQ(HelpPath, folders.Game() + "help.html");
    EXPECT_EQ(ResultsPath, folders.Player() + "foxres.dat");
    EXPECT_EQ(Fake.FontsLoaded, std::vector<std::string>{folders.Game() + "WILLROGE.ttf"});
}

} // namespace
