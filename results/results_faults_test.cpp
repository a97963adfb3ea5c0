// The results file under the faults a player's machine produces, played through the shell:
// each ends in its defined state, the game stays playable and a later good save is kept.
#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>

#include "platform/fake/fake_platform.h"
#include "results/results_file.h"
#include "results/results_test_support.h"
#include "results/top10.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "shell/main_window.h"
#include "shell/show_changes.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// What is on disk in the results file's place.
// ---------------------------------------------------------------------------------------

enum class Kind { Absent, File, Folder, Other };

struct OnDisk {
    Kind What = Kind::Absent;
    Bytes Content;                   // for a file that could be read
    std::vector<std::string> Inside; // for a folder: the names in it
};

std::vector<std::string> Entries(const fs::path& folder);

#ifndef _WIN32
// A file this user made but may not read (a write-only file) is read all the same, by
// lending its owner the right for a moment, so that a write to it shows.
Bytes ReadLendingPermission(const fs::path& path) {
    std::error_code error;
    const fs::perms had = fs::status(path, error).permissions();
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add, error);
    std::ifstream in(path, std::ios::binary);
    Bytes content(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    fs::permissions(path, had, fs::perm_options::replace, error);
    return content;
}
#endif

// What the path leads to: a link is followed, so that a save through it shows.
OnDisk Look(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    OnDisk seen;
    if (error || !fs::exists(status)) {
        return seen;
    }
    if (fs::is_directory(status)) {
        seen.What = Kind::Folder;
        seen.Inside = Entries(path);
    } else if (fs::is_regular_file(status)) {
        seen.What = Kind::File;
        // Read as far as other programs allow: a file held by one reads empty.
        std::ifstream in(path, std::ios::binary);
        seen.Content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#ifndef _WIN32
        if (!in.is_open()) {
            seen.Content = ReadLendingPermission(path);
        }
#endif
    } else {
        seen.What = Kind::Other;
    }
    return seen;
}

bool operator==(const OnDisk& a, const OnDisk& b) {
    return a.What == b.What && a.Content == b.Content && a.Inside == b.Inside;
}

// What the file's path means, which a save must keep: a link stays the same link, a file
// with several names keeps them all, and its owner and permissions stay.
struct Meaning {
    bool Exists = false;
    bool Link = false;
    std::string Target;
    uint64_t Names = 0;
    uint32_t Mode = 0;
    uint32_t Owner = 0;
    uint32_t Group = 0;
    bool operator==(const Meaning&) const = default;
};

#ifndef _WIN32
Meaning MeaningOf(const fs::path& path) {
    Meaning meaning;
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        return meaning;
    }
    meaning.Exists = true;
    if (S_ISLNK(named.st_mode)) {
        meaning.Link = true;
        std::error_code ignored;
        meaning.Target = fs::read_symlink(path, ignored).string();
    }
    struct stat file {};
    if (::stat(path.c_str(), &file) == 0) {
        meaning.Names = file.st_nlink;
        meaning.Mode = file.st_mode;
        meaning.Owner = file.st_uid;
        meaning.Group = file.st_gid;
    }
    return meaning;
}
#else
// Windows: whether the file is there and its read-only attribute.
Meaning MeaningOf(const fs::path& path) {
    Meaning meaning;
    const DWORD attributes = GetFileAttributesA(path.string().c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        meaning.Exists = true;
        meaning.Mode = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    }
    return meaning;
}
#endif

// The names in a folder, to see that a save leaves nothing of its own behind.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The table a file image stands for, decoded here from the file's layout.
ResultsTableBlock Decode(const Bytes& image) {
    ResultsTableBlock block{};
    for (size_t row = 0; row < 60; ++row) {
        const uint8_t* in = image.data() + 72 * row;
        ResultEntry& entry = block.Rows[row / 10][row % 10];
        for (size_t i = 0; i < 65; ++i) {
            entry.Name[i] = static_cast<char>(in[i] ^ ResultsMask);
        }
        std::memcpy(entry.Filler, in + 65, 3);
        uint32_t moves = static_cast<uint32_t>(in[68] ^ ResultsMask) |
                         static_cast<uint32_t>(in[69]) << 8 | static_cast<uint32_t>(in[70]) << 16 |
                         static_cast<uint32_t>(in[71]) << 24;
        entry.Moves = static_cast<int32_t>(moves);
    }
    return block;
}

bool SameTable(const ResultsTableBlock& a, const ResultsTableBlock& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---------------------------------------------------------------------------------------
// The faults, each made in a fresh folder by the user who then plays.
// ---------------------------------------------------------------------------------------

// A well-formed image with a few rows at level 9, the level every start plays.
Bytes GoodImage() {
    Bytes image = EmptyImage();
    PutRow(image, 9, 1, "Ann", 30);
    PutRow(image, 9, 2, "Bo", 60);
    PutRow(image, 5, 1, "Kim", 12);
    return image;
}

Bytes RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

Bytes WithTail(Bytes image, size_t total) {
    Bytes tail = RandomBytes(total - image.size(), 99);
    image.insert(image.end(), tail.begin(), tail.end());
    return image;
}

// Names that hold no terminator, control characters and bytes that are not UTF-8.
Bytes HostileNames() {
    Bytes image = EmptyImage();
    PutRow(image, 9, 1, std::string(65, 'W'), 20);
    PutRow(image, 9, 2, std::string("\x01\x07\b\t\n\r\x1b[2J\x7f", 12), 25);
    PutRow(image, 9, 3, "\xff\xfe\xc3(\xe2\x82\xa1\xed\xa0\x80\xf4\x90\x80\x80", 35);
    PutRow(image, 9, 4, "%s%n%x&&&", 40);
    std::string cutUtf8;
    while (cutUtf8.size() < 64) {
        cutUtf8 += "\xc3\xa9"; // é, 2 bytes: the 65th byte cuts one in half
    }
    PutRow(image, 9, 5, cutUtf8.substr(0, 65), 45);
    return image;
}

// Moves no game can make, out of order.
Bytes HostileMoves() {
    Bytes image = EmptyImage();
    const int32_t moves[10] = {INT_MAX, -5, INT_MIN, 0, 90, 7, INT_MAX, -1, 100, 50};
    for (int32_t rank = 1; rank <= 10; ++rank) {
        PutRow(image, 9, rank, "M" + std::to_string(rank), moves[rank - 1]);
        PutRow(image, 4, rank, "N", moves[10 - rank]);
    }
    return image;
}

void MakeNothing(const fs::path&, const fs::path&) {}

#ifdef _WIN32
// The results file held open by another program, whose sharing decides what the game may
// do with it. One at a time; released by the repair or at the end of the test.
std::optional<HeldFile> Holder;

void HoldFile(const fs::path& file, DWORD sharing) {
    Holder.emplace(file.string(), sharing);
}

void ReleaseHeldFile() {
    Holder.reset();
}

// The read-only attribute, as a user sets it; where the file system lets writes through it
// anyway, the file is also held by a program that lets others only read.
void MakeReadOnly(const fs::path& file) {
    SetFileAttributesA(file.string().c_str(), FILE_ATTRIBUTE_READONLY);
    if (!RefusesWriting(file.string())) {
        HoldFile(file, FILE_SHARE_READ);
    }
}

void MakeWritable(const fs::path& file) {
    ReleaseHeldFile();
    SetFileAttributesA(file.string().c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

struct FileFault {
    const char* Name;
    void (*Make)(const fs::path& folder, const fs::path& file);
    bool TablesFromFile; // else the tables start empty
    bool CreatedEmpty;   // the first start makes an empty file; else it stays as it was
    bool FirstSaveLands;
    // Done after the first game: puts the fault right, or (between the deal and the save)
    // makes it. Null: nothing.
    void (*AfterFirstDeal)(const fs::path& folder, const fs::path& file);
    void (*Repair)(const fs::path& folder, const fs::path& file);
    bool Unprivileged; // permissions must hold, so root plays as "nobody"
};

const FileFault Faults[] = {
    {"missing", MakeNothing, false, true, true, nullptr, nullptr, false},
    {"empty", [](const fs::path&, const fs::path& f) { WriteBytes(f, {}); }, false, false, true,
     nullptr, nullptr, false},
    {"4319 bytes",
     [](const fs::path&, const fs::path& f) {
         Bytes image = GoodImage();
         image.pop_back();
         WriteBytes(f, image);
     },
     false, false, true, nullptr, nullptr, false},
    {"72 bytes, one row",
     [](const fs::path&, const fs::path& f) {
         Bytes image = GoodImage();
         image.resize(72);
         WriteBytes(f, image);
     },
     false, false, true, nullptr, nullptr, false},
    {"4320 bytes", [](const fs::path&, const fs::path& f) { WriteBytes(f, GoodImage()); }, true,
     false, true, nullptr, nullptr, false},
    {"4321 bytes",
     [](const fs::path&, const fs::path& f) { WriteBytes(f, WithTail(GoodImage(), 4321)); }, true,
     false, true, nullptr, nullptr, false},
    {"1 MB",
     [](const fs::path&, const fs::path& f) { WriteBytes(f, WithTail(GoodImage(), 1 << 20)); },
     true, false, true, nullptr, nullptr, false},
    {"random bytes",
     [](const fs::path&, const fs::path& f) { WriteBytes(f, RandomBytes(4320, 7)); }, true, false,
     true, nullptr, nullptr, false},
    {"short random bytes",
     [](const fs::path&, const fs::path& f) { WriteBytes(f, RandomBytes(1000, 8)); }, false, false,
     true, nullptr, nullptr, false},
    {"names: no terminator, control characters, not UTF-8",
     [](const fs::path&, const fs::path& f) { WriteBytes(f, HostileNames()); }, true, false, true,
     nullptr, nullptr, false},
    {"moves: negative, unordered, INT_MAX",
     [](const fs::path&, const fs::path& f) { WriteBytes(f, HostileMoves()); }, true, false, true,
     nullptr, nullptr, false},
    {"a folder in its place", [](const fs::path&, const fs::path& f) { fs::create_directory(f); },
     false, false, false, nullptr, [](const fs::path&, const fs::path& f) { fs::remove(f); },
     false},
#ifndef _WIN32
    // FIFOs, links and modes: POSIX only. Windows makes links only with a privilege, and a
    // folder's read-only attribute does not stop files being made in it.
    {"a FIFO in its place", [](const fs::path&, const fs::path& f) { ::mkfifo(f.c_str(), 0600); },
     false, false, false, nullptr, [](const fs::path&, const fs::path& f) { fs::remove(f); },
     false},
    {"a link to a device",
     [](const fs::path&, const fs::path& f) { fs::create_symlink("/dev/zero", f); }, false, false,
     false, nullptr, [](const fs::path&, const fs::path& f) { fs::remove(f); }, false},
    {"a link to nowhere: nothing is made through it",
     [](const fs::path& d, const fs::path& f) { fs::create_symlink(d / "elsewhere", f); }, false,
     false, false, nullptr,
     [](const fs::path& d, const fs::path& f) {
         // Nothing may have been created where the link points.
         if (!fs::exists(d / "elsewhere")) {
             fs::remove(f);
         }
     },
     false},
    {"unreadable",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         ::chmod(f.c_str(), 0);
     },
     false, false, false, nullptr,
     [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0644); }, true},
    {"read-only",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         ::chmod(f.c_str(), 0444);
     },
     true, false, false, nullptr,
     [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0644); }, true},
    // A file whose rows cannot be read must not be written over with empty tables.
    {"write-only",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         ::chmod(f.c_str(), 0200);
     },
     false, false, false, nullptr,
     [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0644); }, true},
    {"unreadable while the game deals, readable by its save",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         ::chmod(f.c_str(), 0);
     },
     false, false, false, [](const fs::path&, const fs::path& f) { ::chmod(f.c_str(), 0644); },
     nullptr, true},
    // A link and a second name stay what they are: the save goes into the file itself.
    {"a link to a file elsewhere",
     [](const fs::path& d, const fs::path& f) {
         fs::create_directory(d / "elsewhere");
         WriteBytes(d / "elsewhere" / "kept.dat", GoodImage());
         fs::create_symlink(fs::path("elsewhere") / "kept.dat", f);
     },
     true, false, true, nullptr, nullptr, false},
    {"a file with a second name",
     [](const fs::path& d, const fs::path& f) {
         WriteBytes(f, WithTail(GoodImage(), 5000));
         fs::create_hard_link(f, d / "backup.dat");
     },
     true, false, true, nullptr, nullptr, false},
    // Another user's file in the player's folder keeps its owner (as root; otherwise the
    // file is simply the player's).
    {"another user's file, writable",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         ::chmod(f.c_str(), 0666);
         if (::geteuid() == 0 && ::chown(f.c_str(), 65534, 65534) != 0) {
             ::perror("chown");
         }
     },
     true, false, true, nullptr, nullptr, false},
    {"a file of mode 0600",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         ::chmod(f.c_str(), 0600);
     },
     true, false, true, nullptr, nullptr, false},
    {"the folder read-only, no file",
     [](const fs::path& d, const fs::path&) { ::chmod(d.c_str(), 0555); }, false, false, false,
     nullptr, [](const fs::path& d, const fs::path&) { ::chmod(d.c_str(), 0755); }, true},
    {"the folder read-only, a writable file",
     [](const fs::path& d, const fs::path& f) {
         WriteBytes(f, GoodImage());
         ::chmod(d.c_str(), 0555);
     },
     true, false, true, nullptr,
     [](const fs::path& d, const fs::path&) { ::chmod(d.c_str(), 0755); }, true},
#else
    // A file that another program holds open and shares with no one: like an unreadable
    // file, it is neither read nor written until that program lets go.
    {"held by another program, shared with no one",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         HoldFile(f, 0);
     },
     false, false, false, nullptr, [](const fs::path&, const fs::path&) { ReleaseHeldFile(); },
     false},
    // Shared for reading only: the tables come from it, a save cannot land.
    {"held by another program, shared for reading",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         HoldFile(f, FILE_SHARE_READ);
     },
     true, false, false, nullptr, [](const fs::path&, const fs::path&) { ReleaseHeldFile(); },
     false},
    {"read-only",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         MakeReadOnly(f);
     },
     true, false, false, nullptr, [](const fs::path&, const fs::path& f) { MakeWritable(f); },
     false},
    // Held with no sharing while the game deals, then let go: the rows it could not read
    // must not be written over.
    {"held by another program while the game deals, let go by its save",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         HoldFile(f, 0);
     },
     false, false, false, [](const fs::path&, const fs::path&) { ReleaseHeldFile(); }, nullptr,
     false},
    // Shared for reading and writing but not for deletion: the file cannot be replaced,
    // so the save goes in place.
    {"held by another program, shared for reading and writing",
     [](const fs::path&, const fs::path& f) {
         WriteBytes(f, GoodImage());
         HoldFile(f, FILE_SHARE_READ | FILE_SHARE_WRITE);
     },
     true, false, true, nullptr, [](const fs::path&, const fs::path&) { ReleaseHeldFile(); },
     false},
#endif
    {"deleted between a deal and a save",
     [](const fs::path&, const fs::path& f) { WriteBytes(f, GoodImage()); }, true, false, false,
     [](const fs::path&, const fs::path& f) { fs::remove(f); }, nullptr, false},
};

// ---------------------------------------------------------------------------------------
// Playing: clicks on the board and ticks of the cell timer, as the main window gets them.
// ---------------------------------------------------------------------------------------

void ClickCell(int32_t col, int32_t row) {
    Fake.Pointer =
        Point{BoardRect.Left + CellPitchX * col + 16, BoardRect.Top + CellPitchY * row + 15};
    OnPointerPress(Fake.Pointer);
    OnPointerRelease(Fake.Pointer);
}

// Probes every cell a fox can stand on, twice over if foxes share a cell, then lets the
// board settle: at most 99 moves, so an empty table always has a place for the game.
void PlayToTheEnd() {
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t col = 0; col < 9 && Game.FoxesLeft != 0; ++col) {
            for (int32_t row = 0; row < 9 && Game.FoxesLeft != 0; ++row) {
                ClickCell(col, row);
                OnCellTimer();
            }
        }
    }
    for (int32_t tick = 0; tick < 200 && Game.GameOver == 0; ++tick) {
        OnCellTimer();
    }
}

// The rank the game found when its end was recorded, taken as the first dialog opens.
int32_t RankAtEnd = -1;
void NoteRank() {
    if (RankAtEnd < 0) {
        RankAtEnd = FindRank();
    }
}

// Failures of one run, collected as text so that a run in a child process can report.
struct Findings {
    std::ostringstream Text;
    void Check(bool holds, const std::string& what) {
        if (!holds) {
            Text << what << "; ";
        }
    }
};

// One game to its recorded end with the given name, from a fresh deal when seed is not 0
// and from the game on the board otherwise. Returns the rank it found.
int32_t PlayOneGame(Findings& f, const char* name, uint32_t seed) {
    if (seed != 0) {
        Fake.Now = seed;
        DealNewGame();
    }
    RankAtEnd = -1;
    Fake.OnModalOpen = NoteRank;
    Fake.NameAnswers.push_back(name);
    size_t boxes = Fake.MessageBoxes.size();
    int32_t names = Fake.NameDialogs;
    int32_t tops = Fake.Top10Dialogs;
    PlayToTheEnd();
    f.Check(Game.GameOver == 1, std::string(name) + ": the game did not end");
    f.Check(Game.MoveCount > 0 && Game.MoveCount < 100, std::string(name) + ": moves out of range");
    if (RankAtEnd > 0) {
        f.Check(Fake.NameDialogs == names + 1 && Fake.Top10Dialogs == tops + 1,
                std::string(name) + ": no name dialog and Top 10");
        f.Check(Fake.MessageBoxes.size() == boxes, std::string(name) + ": a message was shown");
        const ResultEntry& row = ResultsTable.Rows[Game.Level - LowestLevel][RankAtEnd - 1];
        f.Check(EntryName(row) == name && row.Moves == Game.MoveCount,
                std::string(name) + ": the row is not in the table");
    } else {
        f.Check(Fake.MessageBoxes.size() == boxes + 1 &&
                    Fake.MessageBoxes.back().Text == "Game Over",
                std::string(name) + ": no Game Over notice");
    }
    // The Top 10 of whatever was loaded paints within its rows.
    Fake.Texts.clear();
    PaintTop10(nullptr);
    for (const TextDraw& text : Fake.Texts) {
        f.Check(text.Text.size() <= 65, std::string(name) + ": a name was read past its field");
    }
    Fake.NameAnswers.clear();
    return RankAtEnd;
}

// The whole story of one fault: first start, a game, the fault put right, a second game,
// and a third start that must find what the second saved.
std::string RunFault(const FileFault& fault, const fs::path& folder) {
    Findings f;
    const fs::path file = folder / "foxres.dat";
    ResultsPath = file.string();
    fault.Make(folder, file);
    OnDisk before = Look(file);

    Game.Level = HighestLevel;
    std::memset(&ResultsTable, 0x6B, sizeof ResultsTable); // no state left from before
    Fake.Now = 1001;
    DealNewGame();
    if (fault.TablesFromFile) {
        f.Check(before.Content.size() >= 4320 && SameTable(ResultsTable, Decode(before.Content)),
                "the tables are not the file's first 4320 bytes");
    } else {
        f.Check(AllRowsEmpty(), "the tables are not empty");
    }
    OnDisk afterLoad = Look(file);
    if (fault.CreatedEmpty) {
        f.Check(afterLoad.What == Kind::File && afterLoad.Content.empty(),
                "no empty file was made");
    } else {
        f.Check(afterLoad == before, "loading changed what is there");
    }

    if (fault.AfterFirstDeal != nullptr) {
        fault.AfterFirstDeal(folder, file);
        afterLoad = Look(file);
    }
    const Meaning meaningBefore = MeaningOf(file);
    const std::vector<std::string> entriesBefore = Entries(folder);
    int32_t firstRank = PlayOneGame(f, "First", 0);
    ResultsTableBlock afterFirst = ResultsTable;
    OnDisk afterSave = Look(file);
    f.Check(MeaningOf(file) == meaningBefore, "the save changed what the path means");
    f.Check(Entries(folder) == entriesBefore, "the save left something beside the file");
    if (fault.FirstSaveLands && firstRank > 0) {
        f.Check(afterSave.What == Kind::File && afterSave.Content.size() >= 4320,
                "the save did not write the block");
        if (afterSave.Content.size() >= 4320) {
            f.Check(SameTable(Decode(afterSave.Content), afterFirst), "the saved block differs");
        }
        if (afterLoad.Content.size() > 4320) {
            f.Check(afterSave.Content.size() == afterLoad.Content.size() &&
                        std::equal(afterLoad.Content.begin() + 4320, afterLoad.Content.end(),
                                   afterSave.Content.begin() + 4320),
                    "the save changed the file beyond its first 4320 bytes");
        }
    } else {
        f.Check(afterSave == afterLoad, "a save that could not land changed what is there");
    }

    if (fault.Repair != nullptr) {
        fault.Repair(folder, file);
    }
    // The next deal reads the file as it now stands: its first 4320 bytes when it has them,
    // else empty tables, and where nothing is there it makes an empty file.
    const OnDisk reloaded = Look(file);
    std::memset(&ResultsTable, 0x6B, sizeof ResultsTable);
    Fake.Now = 2002;
    DealNewGame();
    if (reloaded.What == Kind::File && reloaded.Content.size() >= 4320) {
        f.Check(SameTable(ResultsTable, Decode(reloaded.Content)),
                "the next deal's tables are not the file's");
    } else {
        f.Check(AllRowsEmpty(), "the next deal's tables are not empty");
    }
    if (reloaded.What == Kind::Absent) {
        const OnDisk made = Look(file);
        f.Check(made.What == Kind::File && made.Content.empty(),
                "the next deal made no empty file");
    }
    // What the first save wrote is still there.
    int32_t laterRank = PlayOneGame(f, "Later", 0);
    if (fault.FirstSaveLands && firstRank > 0) {
        // The second game's insert went into the first game's table, so the first row is
        // found one place lower at most, or pushed out only from rank 10.
        const ResultEntry* table = ResultsTable.Rows[HighestLevel - LowestLevel];
        bool found = false;
        for (int32_t rank = 1; rank <= 10; ++rank) {
            found = found || EntryName(table[rank - 1]) == "First";
        }
        f.Check(found || (firstRank == 10 && laterRank > 0 && laterRank <= 10),
                "the first game's saved row was lost");
    }
    f.Check(laterRank > 0, "the later game found no place to test its save with");
    ResultsTableBlock afterLater = ResultsTable;
    std::memset(&ResultsTable, 0x6B, sizeof ResultsTable);
    Fake.Now = 3;
    DealNewGame();
    f.Check(SameTable(ResultsTable, afterLater), "the later good save was lost");
    return f.Text.str();
}

#ifndef _WIN32
constexpr uid_t Nobody = 65534;

// Runs the story as "nobody" in a child process when root would ignore the permissions.
std::string RunFaultAs(const FileFault& fault, const fs::path& folder) {
    if (!fault.Unprivileged || ::geteuid() != 0) {
        return RunFault(fault, folder);
    }
    if (::chown(folder.c_str(), Nobody, Nobody) != 0) {
        return "cannot give the folder to nobody";
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string result;
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
            result = "cannot become nobody";
        } else {
            result = RunFault(fault, folder);
        }
        ssize_t ignored = ::write(pipeEnds[1], result.data(), result.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return "the child run did not finish: " + result;
    }
    return result;
}
#else
// Windows has no user to drop to here: a held handle's sharing refuses anyone alike.
std::string RunFaultAs(const FileFault& fault, const fs::path& folder) {
    return RunFault(fault, folder);
}
#endif

class ResultsFaults : public ResultsFolder {
  protected:
    void SetUp() override {
        ResultsFolder::SetUp();
        ResetFake();
        std::memset(&Game, 0, sizeof Game);
        PlayerName[0] = '\0';
    }
    void TearDown() override {
#ifdef _WIN32
        ReleaseHeldFile();
#endif
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, ignored);
        ResultsFolder::TearDown();
        ResetFake();
    }
};

TEST_F(ResultsFaults, EachEndsInItsStateStaysPlayableAndKeepsALaterSave) {
    for (const FileFault& fault : Faults) {
        SCOPED_TRACE(fault.Name);
#ifdef __EMSCRIPTEN__
        // In node every program is root and cannot fork to give that up, its file calls
        // make a FIFO as a plain file and no second name for a file: those faults cannot
        // be staged there.
        if (fault.Unprivileged || std::string(fault.Name) == "a FIFO in its place" ||
            std::string(fault.Name) == "a file with a second name") {
            std::printf("[ SKIPPED  ] %s: cannot be staged in node\n", fault.Name);
            continue;
        }
#endif
        TearDown();
        SetUp();
        EXPECT_EQ(RunFaultAs(fault, folder_), "");
    }
}

// Ranking over a table read as it stands: the place is the first row with more moves, and
// inserting never leaves the table of the level.
TEST_F(ResultsFaults, RankingOverHostileMovesStaysWithinTheTable) {
    struct Case {
        int32_t Level;
        int32_t MoveCount;
        int32_t Rank;
    };
    // Level 9 of HostileMoves: INT_MAX, -5, INT_MIN, 0, 90, 7, INT_MAX, -1, 100, 50;
    // level 4 the same backwards: 50, 100, -1, INT_MAX, 7, 90, 0, INT_MIN, -5, INT_MAX.
    const Case cases[] = {{9, 1, 1},   {9, INT_MAX, 0}, {9, INT_MIN, 1}, {4, 60, 2},
                          {4, 100, 4}, {4, INT_MAX, 0}, {4, -1, 1}};
    WriteResultsFile(HostileMoves());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Level) + " " + std::to_string(c.MoveCount));
        LoadResults();
        ResultsTableBlock loaded = ResultsTable;
        Game.Level = c.Level;
        Game.MoveCount = c.MoveCount;
        std::strcpy(PlayerName, "Zed");
        int32_t rank = FindRank();
        EXPECT_EQ(rank, c.Rank);
        InsertResult(rank);
        for (int32_t level = LowestLevel; level <= HighestLevel; ++level) {
            if (level != c.Level) {
                EXPECT_EQ(std::memcmp(loaded.Rows[level - LowestLevel],
                                      ResultsTable.Rows[level - LowestLevel], 720),
                          0)
                    << "level " << level;
            }
        }
        if (rank > 0) {
            EXPECT_EQ(EntryName(RowOf(c.Level, rank)), "Zed");
            EXPECT_EQ(RowOf(c.Level, rank).Moves, c.MoveCount);
            // The rows below moved down one place, the last one dropped.
            for (int32_t r = rank + 1; r <= 10; ++r) {
                EXPECT_EQ(RowOf(c.Level, r).Moves, loaded.Rows[c.Level - LowestLevel][r - 2].Moves);
            }
        } else {
            EXPECT_EQ(std::memcmp(&loaded, &ResultsTable, sizeof loaded), 0);
        }
    }
}

} // namespace
