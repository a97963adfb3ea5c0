// The recording fake of the platform: what the core asked of the window system, for tests.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

struct RepaintRequest {
    bool Whole; // the whole window
    Rect Area;  // when not Whole
};

struct TextDraw {
    Rect Box;
    std::string Text;
    TextStyle Style;
};

struct RecordedMenu {
    std::vector<MenuItem> Items;
    Point ScreenPoint;
    bool ByKeyboard;
};

struct RecordedMessageBox {
    std::string Text;
    std::string Caption;
    MessageBoxKind Kind;
};

struct FakePlatform {
    // Memory: the number of further allocations that succeed; negative means unlimited.
    int64_t AllocationsLeft = -1;
    int64_t LiveBlocks = 0;
    // The heap refuses a block larger than this, as a real heap refuses what it cannot hold.
    size_t LargestBlock = SIZE_MAX;
    size_t RefusedBlockSize = 0; // a MemAlloc of exactly this many bytes fails (0: none does)
    size_t LastBlockAsked = 0;   // the size of the last MemAlloc, whether or not it was given
    int64_t BlocksAsked = 0;     // MemAlloc calls

    uint32_t Now = 0; // what TickCount returns
    std::vector<RepaintRequest> Repaints;
    int32_t UpdateNowCalls = 0;
    bool TimerRunning = false;
    bool TimerFails = false;
    int32_t TimersSet = 0;
    int32_t TimersKilled = 0;
    uint32_t TimerDue = 0; // the Now of the next tick, while TimerRunning (a test delivers it)

    Point Pointer{0, 0};
    bool Captured = false;
    int32_t Minimized = 0; // MinimizeMainWindow calls
    int32_t Closed = 0;    // CloseMainWindow calls
    int32_t QuitCode = -1;
    std::vector<std::string> ShellOpened;

    // Window creation.
    bool WindowCreated = false;
    bool WindowFails = false; // CreatePlatformWindow makes no window and returns false
    bool WindowShown = false;
    Size Screen{1024, 768};
    Point PlacedAt{0, 0};
    Size PlacedSize{0, 0};
    bool WindowShaped = false;     // SetMainWindowShape was called
    std::vector<Rect> WindowShape; // the rectangles it was given, in order

    // Painting.
    int32_t Presents = 0;
    CoreImage LastPresented{0, 0, nullptr}; // not owned
    int32_t Indexed8Presents = 0;
    Size LastIndexed8Size{0, 0};
    std::vector<uint32_t> LastIndexed8Palette;   // a copy
    const uint8_t* LastIndexed8Pixels = nullptr; // not owned
    std::vector<TextDraw> Texts;
    std::vector<Rect> Edges;

    // Menus and dialogs, answered from these queues (empty: the default answer).
    std::vector<RecordedMenu> Menus;
    std::deque<uint32_t> MenuChoices;        // 0 closes without a choice
    std::deque<MenuExit> MenuExits;          // how each menu closes; MenuExitClosed when empty
    std::vector<Point> FocusedCells;         // FocusBoardCell's cells, as (col, row)
    int32_t ReaderTextChanges = 0;           // ReaderTextsChanged calls
    std::vector<std::string> Announcements;  // AnnounceToReader's texts
    void (*CommandSink)(uint32_t) = nullptr; // where a chosen item goes (the shell's OnCommand)
    std::vector<RecordedMessageBox> MessageBoxes;
    std::deque<MessageAnswer> MessageBoxAnswers; // default AnswerNo for questions, AnswerOk else
    int32_t OptionsDialogs = 0;
    std::deque<OptionsAnswer> OptionsAnswers; // default: cancelled
    int32_t NameDialogs = 0;
    std::deque<std::string> NameAnswers; // default: the field unchanged
    int32_t Top10Dialogs = 0;
    // Called as each message box or dialog opens, before it answers, so a test can look at
    // the state at that moment (what was saved, repainted or updated before it).
    void (*OnModalOpen)() = nullptr;

    // The pictures, by GamePicture; an empty image makes loading fail.
    CoreImage Bitmaps[GamePictureCount]{};
    std::string Folder = "";
    // Where the results file may live: whether the game's folder is the player's (and the
    // folder last asked about), the player's own folder ("" for none; not made by the
    // fake), and whether CreateFileHolding fails as a full disk would. The paths others
    // could replace, and the results file's lock: the path locked last ("" once released)
    // and whether another copy holds it.
    bool FolderIsPlayers = true;
    std::string FolderAsked;
    std::string PlayerFolder = "";
    int32_t PlayerFolderAsked = 0;
    bool HoldingFails = false;
    std::set<std::string> Replaceable;
    std::string ResultsLocked;
    bool ResultsLockHeld = false;

    // Start-up and shutdown, for the shell's tests.
    InstanceLock InstanceLockOutcome = InstanceLockTaken; // what the lock of StartInstance answers
    std::string InstanceLockName;                         // the name last asked for
    int32_t InstanceLocksReleased = 0;
    bool PlatformInitialised = false; // StartInstance brought the platform up
    // No display to show a window on: StartInstance gives the lock back and cannot start.
    bool PlatformFails = false;
    std::string WindowClassName; // as the window was created
    std::string WindowTitle;
    std::vector<std::string> FontsLoaded;   // LoadFonts calls, by path
    std::vector<std::string> FontsReleased; // ReleaseFonts calls, by path
    // Runs in place of the message loop, whose result it returns; null: the loop ends at
    // once with QuitCode (0 when none was posted).
    int32_t (*MessageLoop)() = nullptr;
    // The window commands and shell opens in the order they came: "MinimizeMainWindow",
    // "CloseMainWindow", "OpenHelpPage " + the path and "OpenWebAddress " + the address.
    std::vector<std::string> WindowCalls;
    // What the last RunOptionsDialog was given.
    int32_t OptionsLow = 0;
    int32_t OptionsHigh = 0;
    int32_t OptionsLevel = 0;
};

extern FakePlatform Fake;

// Puts the fake back to its first state (freeing nothing the tests own).
void ResetFake();
// Frees every region the fake has made, the window's shape included.

// ---------------------------------------------------------------------------------------
// The About box and its ticker thread. The threads are real (the ticker runs as it does
// in the program); ticks are queued by PostAboutTick and delivered by the test through
// DeliverFakeAboutTicks while the fake dialog is open. Kept apart from FakePlatform
// because it holds a lock and atomics; ResetFakeAbout puts it back.
// ---------------------------------------------------------------------------------------

struct FakeAboutBox {
    // Set by the test.
    bool DialogFails = false; // RunAboutDialog returns at once, no callback runs
    bool ThreadFails = false; // CreateSuspendedThread returns null
    Size ClientSize{294, 306};
    // The core's callbacks the dialog calls (the test points them at OnAboutInit and
    // OnAboutTick; null: not called), and hooks that let a test look at the state.
    void (*Init)(int32_t width, int32_t height) = nullptr;
    void (*Tick)() = nullptr;
    void (*WhileOpen)() = nullptr; // runs inside the dialog, after Init
    void (*OnResume)() = nullptr;  // runs as a suspended thread is resumed, on the main thread

    // Recorded, main thread.
    std::vector<uint32_t> Showings; // RunAboutDialog calls, by showing
    int32_t Ends = 0;               // EndAboutDialog calls
    int32_t Repaints = 0;           // RequestAboutRepaint calls
    int32_t Focuses = 0;            // FocusAboutControl calls
    int32_t Delivered = 0;          // ticks passed to OnAboutTick
    int32_t ThreadsMade = 0;
    int32_t ThreadsResumed = 0; // ResumePlatformThread calls on a suspended thread
    int32_t ThreadsJoined = 0;

    // Shared with the ticker thread.
    std::mutex Lock;
    std::condition_variable Posted;
    uint32_t LiveShowing = 0;            // the open dialog's showing, 0 for none; under Lock
    std::deque<uint32_t> Queue;          // queued ticks of the open dialog; under Lock
    int32_t Accepted = 0;                // PostAboutTick calls that queued; under Lock
    int32_t Refused = 0;                 // PostAboutTick calls that found no dialog; under Lock
    std::vector<uint32_t> PostedFor;     // the showing of every call, in order; under Lock
    std::atomic<int32_t> LiveThreads{0}; // made and not yet ended
    std::atomic<int32_t> Sleeps{0};
};

extern FakeAboutBox FakeAbout;

void ResetFakeAbout();
// Waits until at least count ticks are queued for the open dialog (false if that takes
// more than a few seconds, so a broken ticker fails a test instead of hanging it).
bool WaitForFakeAboutTicks(int32_t count);
// Hands every queued tick to OnAboutTick, in order; returns how many.
int32_t DeliverFakeAboutTicks();
