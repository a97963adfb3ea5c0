// Tests of start-up and shutdown: the single copy, the order of the steps, paths and release.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "shell/shell_test_support.h"
#include "skin/core_image.h"
#include "skin/painter_internal.h"

namespace {

// A fresh folder that stands for the executable's, removed at the end.
class TempFolder {
  public:
    // Tries up to 100 random names. create_directory gives false for a name that already exists,
    // so the loop moves on and never takes over, or later deletes, a folder it did not make. If
    // every attempt fails, Path stays empty, which is why the tests assert on it first.
    TempFolder() {
        std::random_device random;
        for (int32_t attempt = 0; attempt < 100 && Path.empty(); ++attempt) {
            std::filesystem::path candidate = std::filesystem::temp_directory_path() /
                                              ("quenmire-shell-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                // The trailing slash lets the tests form a file's path by plain joining, as in
                // folder.Path + "foxres.dat".
                Path = candidate.string() + "/";
            }
        }
    }
    ~TempFolder() {
        if (!Path.empty()) {
            // The overload with an error code reports a failed removal here instead of throwing
            // out of a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    }
    std::string Path;
};

using StartupTest = ShellTest;

TEST_F(StartupTest, ALockItCannotTakeEndsItBeforeAnythingIsDoneOrShown) {
    const struct {
        InstanceLock Outcome;
        int32_t Code;
    } cases[] = {
        {InstanceAlreadyRunning, AlreadyRunningCode}, // another copy runs
        {InstanceCannotStart, NoWindowCode},          // a lock anyone could have made
    };
    // With bitmaps on offer, an empty SkinBitmap afterwards shows that loading was never reached,
    // not that there was nothing to load.
    ProvideBitmaps();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.Code);
        Fake.InstanceLockOutcome = item.Outcome;
        // Counted after ProvideBitmaps, so that blocks live before the run are not held against
        // it.
        int64_t blocks = Fake.LiveBlocks;
        EXPECT_EQ(RunApplication(), item.Code);
        EXPECT_EQ(Fake.InstanceLockName, "Quenmire Tolvar :)");
        EXPECT_FALSE(Fake.PlatformInitialised);
        EXPECT_FALSE(Fake.WindowCreated);
        EXPECT_FALSE(Fake.WindowShown);
        EXPECT_EQ(Fake.TimersSet, 0);
        EXPECT_TRUE(Fake.FontsLoaded.empty());
        EXPECT_EQ(SkinBitmap.Pixels, nullptr);
        EXPECT_EQ(Fake.LiveBlocks, blocks);
        EXPECT_TRUE(Fake.Repaints.empty());
        // The fake is not reset between the two cases, so this count runs on, and 0 after the
        // second covers both.
        EXPECT_EQ(Fake.InstanceLocksReleased, 0) << "the lock was never ours";
    }
    EXPECT_EQ(AlreadyRunningCode, 1);
}

// A copy started under another environment, which the instance lock did not keep out,
// still never works on a results file another copy holds: it ends as a second copy does,
// having shown nothing and with everything it took released.
TEST_F(StartupTest, ACopyWhoseResultsFileAnotherHoldsEndsWithOne) {
    ProvideBitmaps();
    Fake.ResultsLockHeld = true;
    EXPECT_EQ(RunApplication(), AlreadyRunningCode);
    EXPECT_FALSE(Fake.WindowCreated);
    EXPECT_FALSE(Fake.WindowShown);
    EXPECT_EQ(Fake.TimersSet, 0);
    EXPECT_EQ(SkinBitmap.Pixels, nullptr);
    // One release here, against none when the instance lock itself is refused: this copy had taken
    // that lock before it found the results file held, so it must give it back.
    EXPECT_EQ(Fake.InstanceLocksReleased, 1);
    EXPECT_TRUE(Fake.Repaints.empty());
}

// The font and the help page that others could have put in the game's folder (a folder
// shared with other users) count as missing; the game then uses the desktop's font and
// the Help command does nothing.
TEST_F(StartupTest, AFontOrHelpPageOthersCouldReplaceIsNeverUsed) {
    Fake.Folder = "/games/shared/";
    Fake.Replaceable = {"/games/shared/WILLROGE.ttf", "/games/shared/help.html"};
    // The result stays true: a font or help page that counts as missing does not stop the start.
    ASSERT_TRUE(LoadResources());
    EXPECT_EQ(FontPath, "");
    EXPECT_EQ(HelpPath, "");
    // One entry holding the empty path: the font load is still asked for. Skipping the call would
    // leave the list empty and fail this check.
    EXPECT_EQ(Fake.FontsLoaded, std::vector<std::string>{""});
}

// What the message loop found when it started, and how it ended.
struct LoopView {
    bool Initialised;
    std::string WindowClass;
    bool Shown;
    Point At;
    // Kept as a yes or no, since the pixels themselves are freed before RunApplication returns.
    bool BackBuffer;
    bool TimerRunning;
    int32_t Level;
    int32_t FoxesLeft;
    std::string PlayerName;
    std::vector<std::string> Fonts;
    std::string Results;
    bool ResultsFileExists;
    int32_t LocksReleased;
};
// Keeps its value from one test to the next, so it tells something about a run only if
// LookThenClose was that run's message loop.
LoopView SeenByLoop;
// 0 or more is returned from the loop as it stands; a negative value selects the quit code found
// in the fake. It also outlives a test, so a test that uses LookThenClose sets it first.
int32_t LoopEndCode = 0;

// Looks at the running program, then closes the window as the Close button would.
int32_t LookThenClose() {
    // Taken before OnDestroy, so that it shows the program running and not being closed. The
    // values are matched to LoopView's fields by position: a new field needs its value at the same
    // place here.
    SeenByLoop = LoopView{Fake.PlatformInitialised,
                          Fake.WindowClassName,
                          Fake.WindowShown,
                          Fake.PlacedAt,
                          BackBuffer.Pixels != nullptr,
                          Fake.TimerRunning,
                          Game.Level,
                          Game.FoxesLeft,
                          PlayerName,
                          Fake.FontsLoaded,
                          ResultsPath,
                          std::filesystem::exists(ResultsPath),
                          Fake.InstanceLocksReleased};
    OnDestroy();
    // Fake.QuitCode must be read after OnDestroy, which is what posts it.
    return LoopEndCode >= 0 ? LoopEndCode : Fake.QuitCode;
}

// The run is checked in two halves: SeenByLoop holds the state while the loop ran, and the checks
// on the fake and the globals after it show what was released. Neither half can stand in for the
// other, as the release wipes what start-up made.
TEST_F(StartupTest, RunsEveryStepInOrderAndReleasesEverythingAtTheEnd) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path.empty());
    ProvideBitmaps();
    Fake.Folder = folder.Path;
    Fake.Screen = Size{1280, 1024};
    Fake.MessageLoop = LookThenClose;
    LoopEndCode = -1; // the code the destroy handling posted
    Game.Level = 5;   // left over from an earlier game: every start is at 9
    std::strcpy(PlayerName, "someone");
    int64_t blocks = Fake.LiveBlocks;

    EXPECT_EQ(RunApplication(), 0);

    EXPECT_TRUE(SeenByLoop.Initialised);
    EXPECT_EQ(SeenByLoop.WindowClass, "Quenmire Tolvar :)");
    EXPECT_TRUE(SeenByLoop.Shown);
    // The window is centred with each length halved first: 1280 / 2 - 362 / 2 = 640 - 181 = 459
    // and 1024 / 2 - 427 / 2 = 512 - 213 = 299. For the odd height the order matters, as (1024 -
    // 427) / 2 would give 298.
    EXPECT_EQ(SeenByLoop.At, (Point{459, 299}));
    EXPECT_TRUE(SeenByLoop.BackBuffer);
    EXPECT_TRUE(SeenByLoop.TimerRunning);
    EXPECT_EQ(SeenByLoop.Level, 9);
    EXPECT_EQ(SeenByLoop.FoxesLeft, 9) << "the first game is dealt before the loop";
    EXPECT_EQ(SeenByLoop.PlayerName, "");
    EXPECT_EQ(SeenByLoop.Fonts, std::vector<std::string>{folder.Path + "WILLROGE.ttf"});
    EXPECT_EQ(SeenByLoop.Results, folder.Path + "foxres.dat");
    EXPECT_TRUE(SeenByLoop.ResultsFileExists) << "the first deal loads, and so creates, it";
    EXPECT_EQ(SeenByLoop.LocksReleased, 0);
    // The file outlasts the run and is still empty, as the window was closed before any game was
    // played.
    EXPECT_EQ(std::filesystem::file_size(folder.Path + "foxres.dat"), 0u);

    // Released: the back buffer, the sheets, the fonts and the lock.
    EXPECT_FALSE(Fake.TimerRunning);
    EXPECT_EQ(BackBuffer.Pixels, nullptr);
    for (const CoreImage* sheet : {&SkinBitmap, &CellSheet, &ButtonSheet, &DigitSheet}) {
        EXPECT_EQ(sheet->Pixels, nullptr);
    }
    EXPECT_EQ(Fake.LiveBlocks, blocks);
    EXPECT_EQ(Fake.FontsReleased, std::vector<std::string>{folder.Path + "WILLROGE.ttf"});
    EXPECT_EQ(Fake.InstanceLocksReleased, 1);
}

TEST_F(StartupTest, TheExitCodeIsTheMessageLoopsQuitCode) {
    ProvideBitmaps();
    Fake.MessageLoop = LookThenClose;
    // Differs from 0, AlreadyRunningCode (1) and NoWindowCode (2), so the result can have come
    // from the loop alone.
    LoopEndCode = 3;
    EXPECT_EQ(RunApplication(), 3);
    EXPECT_EQ(Fake.InstanceLocksReleased, 1);
}

// Shared by the tests that use RecordLoop, so each sets it to false before its run.
bool LoopRan = false;
// Returns 0 so that a loop entered by mistake would also spoil the exit code these tests expect.
int32_t RecordLoop() {
    LoopRan = true;
    return 0;
}

TEST_F(StartupTest, WithoutAWindowItEndsWithAFailureCodeAndReleasesEverything) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path.empty());
    ProvideBitmaps();
    Fake.Folder = folder.Path;
    Fake.WindowFails = true;
    Fake.MessageLoop = RecordLoop;
    LoopRan = false;
    int64_t blocks = Fake.LiveBlocks;

    EXPECT_EQ(RunApplication(), NoWindowCode);
    EXPECT_NE(NoWindowCode, 0);
    EXPECT_NE(NoWindowCode, AlreadyRunningCode) << "a failure, not another copy";

    EXPECT_FALSE(LoopRan) << "nothing would ever end the loop";
    EXPECT_FALSE(Fake.WindowShown);
    EXPECT_EQ(Fake.TimersSet, 0);
    EXPECT_EQ(Game.FoxesLeft, 0) << "no game is dealt for a window that is not there";
    // The first deal is what creates this file, so its absence confirms that no deal took place,
    // although the resources had been loaded by then.
    EXPECT_FALSE(std::filesystem::exists(folder.Path + "foxres.dat"));
    EXPECT_TRUE(Fake.Repaints.empty());
    // Released: the lock above all, so the next start is not turned away.
    EXPECT_EQ(Fake.InstanceLocksReleased, 1);
    // The fonts are loaded before the window is made, so this early end has to release them too.
    EXPECT_EQ(Fake.FontsReleased, std::vector<std::string>{folder.Path + "WILLROGE.ttf"});
    for (const CoreImage* sheet : {&SkinBitmap, &CellSheet, &ButtonSheet, &DigitSheet}) {
        EXPECT_EQ(sheet->Pixels, nullptr);
    }
    EXPECT_EQ(BackBuffer.Pixels, nullptr);
    EXPECT_EQ(Fake.LiveBlocks, blocks);
}

// The platform fails one stage earlier than the window does in the test above: after the instance
// lock but before the resources. So no font is loaded, no folder is asked for, and the lock is all
// there is to give back.
TEST_F(StartupTest, WithoutADisplayItEndsWithTheFailureCodeHavingTouchedNothing) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path.empty());
    ProvideBitmaps();
    Fake.Folder = folder.Path;
    Fake.PlatformFails = true;
    Fake.MessageLoop = RecordLoop;
    LoopRan = false;
    int64_t blocks = Fake.LiveBlocks;

    EXPECT_EQ(RunApplication(), NoWindowCode);

    EXPECT_FALSE(LoopRan);
    EXPECT_FALSE(Fake.PlatformInitialised);
    EXPECT_FALSE(Fake.WindowCreated);
    EXPECT_EQ(Fake.TimersSet, 0);
    EXPECT_TRUE(Fake.FontsLoaded.empty());
    EXPECT_EQ(SkinBitmap.Pixels, nullptr);
    EXPECT_TRUE(Fake.FolderAsked.empty()) << "the results file's place was looked for";
    // Looks for any file at all, not just foxres.dat.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path));
    EXPECT_EQ(Game.FoxesLeft, 0);
    EXPECT_EQ(Fake.InstanceLocksReleased, 1) << "the next start would be turned away";
    EXPECT_EQ(Fake.LiveBlocks, blocks);
}

TEST_F(StartupTest, StartsAndPlaysWithoutAnyBitmap) {
    Fake.MessageLoop = LookThenClose;
    LoopEndCode = -1;
    EXPECT_EQ(RunApplication(), 0);
    EXPECT_TRUE(SeenByLoop.Shown);
    EXPECT_EQ(SeenByLoop.At, (Point{0, 0}));
    EXPECT_FALSE(SeenByLoop.BackBuffer);
    EXPECT_EQ(SeenByLoop.FoxesLeft, 9);
    // Can be compared with 0 instead of an earlier count, because this test provides no bitmaps.
    EXPECT_EQ(Fake.LiveBlocks, 0);
}

// Folder is what the fake reports as the executable's folder; Font, Help and Results are the full
// paths expected from it, empty where the path is refused.
struct PathCase {
    const char* Name;
    std::string Folder;
    std::string Font;
    std::string Help;
    std::string Results;
};

TEST_F(StartupTest, PathsAreTheFolderAndTheNameWithNoLengthLimit) {
    // Whole where the platform takes long paths (POSIX), refused where it cannot (Windows).
    const std::string deep = "/" + std::string(5000, 'd') + "/";
    // Asks PathFits for the expected value, so one table serves every platform. With deep at 5002
    // characters, the font's path has 5014 and is expected either whole or empty, never shortened.
    auto whole = [&deep](const char* name) {
        std::string path = deep + name;
        return PathFits(path) ? path : std::string();
    };
    // The length 5 is needed: without it the string would end at the null character and become
    // "/x", an ordinary path that would not be refused.
    const std::string bad("/x\0y/", 5);
    const PathCase cases[] = {
        {"no folder: bare names", "", "WILLROGE.ttf", "help.html", "foxres.dat"},
        {"the root", "/", "/WILLROGE.ttf", "/help.html", "/foxres.dat"},
        {"a folder with spaces", "/home/a b/Games/Fox/", "/home/a b/Games/Fox/WILLROGE.ttf",
         "/home/a b/Games/Fox/help.html", "/home/a b/Games/Fox/foxres.dat"},
        {"a folder far beyond 260 characters", deep, whole("WILLROGE.ttf"), whole("help.html"),
         whole("foxres.dat")},
        {"a folder no path can hold: refused, not cut", bad, "", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The framework resets the fixture once per test, not per case. Without this the
        // FontsLoaded list would grow from case to case and the check for exactly one entry would
        // fail.
        TearDown();
        SetUp();
        Fake.Folder = c.Folder;
        LoadResources();
        EXPECT_EQ(FontPath, c.Font);
        EXPECT_EQ(HelpPath, c.Help);
        EXPECT_EQ(ResultsPath, c.Results);
        EXPECT_EQ(Fake.FontsLoaded, std::vector<std::string>{c.Font});
    }
}

TEST_F(StartupTest, LoadsTheFourSheetsEachFromItsOwnResource) {
    ProvideBitmaps();
    for (int32_t i = 0; i < 4; ++i) {
        // Marks each bitmap's first pixel with its index, 0x100 to 0x103, so that two sheets
        // loaded from each other's resource would show.
        Fake.Bitmaps[i].Pixels[0] = 0x100 + static_cast<uint32_t>(i);
    }
    // Comes after the marking loop, which writes through Pixels, and this call leaves that pointer
    // null. Index 2 is the one that goes to ButtonSheet.
    FreeCoreImage(&Fake.Bitmaps[2]);
    LoadResources();
    // The order follows the resource index, as do the sizes below; the {0, 0} belongs to the
    // bitmap freed above.
    const CoreImage* sheets[] = {&SkinBitmap, &CellSheet, &ButtonSheet, &DigitSheet};
    const Size sizes[] = {WindowSize, {396, 279}, {0, 0}, {100, 24}};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sheets[i]->Width, sizes[i].Width);
        EXPECT_EQ(sheets[i]->Height, sizes[i].Height);
        if (i == 2) {
            EXPECT_EQ(sheets[i]->Pixels, nullptr) << "a missing resource leaves it empty";
        } else {
            // Stops the test on a null pointer, which the next line would otherwise read through.
            ASSERT_NE(sheets[i]->Pixels, nullptr);
            EXPECT_EQ(sheets[i]->Pixels[0], 0x100u + static_cast<uint32_t>(i));
        }
    }
}

TEST_F(StartupTest, InitGlobalsGivesTheFirstValuesWhateverCameBefore) {
    // Builds the table once to keep a correct copy. The table is then overwritten with a filler,
    // so it can match the copy again only if InitGlobals really fills it.
    InitSpriteTable();
    Point sprites[SpriteKindCount][SpriteFrameCount];
    std::memcpy(sprites, SpriteTable, sizeof sprites);
    std::memset(SpriteTable, 0x5A, sizeof SpriteTable);
    for (SkinButton& button : SkinButtons) {
        button = SkinButton{Rect{1, 2, 3, 4}, StatePressed};
    }
    WindowPos = Point{7, 8};
    Game.Level = 4;
    std::strcpy(PlayerName, "earlier");

    InitGlobals();

    for (int32_t i = 0; i < SkinButtonCount; ++i) {
        EXPECT_EQ(SkinButtons[i].Rect, SkinButtonRects[i]);
        EXPECT_EQ(SkinButtons[i].State, StateNormal);
    }
    EXPECT_EQ(std::memcmp(sprites, SpriteTable, sizeof sprites), 0);
    EXPECT_EQ(WindowPos, (Point{0, 0}));
    EXPECT_EQ(Game.Level, 9);
    EXPECT_STREQ(PlayerName, "");
}

// Covers a release with nothing loaded, one after OpenWindow, and one straight after that. The
// repeat depends on pictures being left with null Pixels once freed, as FreeCoreImage does, so
// that no block is handed back a second time.
TEST_F(StartupTest, ReleasingTwiceOrBeforeLoadingFreesNothingTwice) {
    ReleaseResources();
    OpenWindow();
    ReleaseResources();
    ReleaseResources();
    EXPECT_EQ(BackBuffer.Pixels, nullptr);
    EXPECT_EQ(SkinBitmap.Pixels, nullptr);
}

} // namespace
