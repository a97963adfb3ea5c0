// The recording fake: every platform call is recorded in Fake and answered from its queues.
#include "platform/fake/fake_platform.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/posix/posix_heap.h"
#include "platform/posix/posix_thread.h"
#include "skin/core_image.h"

// Stands in for the platform so that tests can run the core without a window system: calls leave a
// record, and tests steer the answers. Most state is in Fake, where a test sets failure switches,
// hooks and answer queues first, runs the core, then reads the counts and lists. The About box
// keeps its own state in FakeAbout because real threads post ticks into it; what they share is
// guarded by its Lock or atomic. No timer fires and no tick is handled by itself: a test advances
// Now and calls DeliverFakeAboutTicks. Memory, files and threads are real underneath, with counts
// and refusals laid over them.
FakePlatform Fake;

void ResetFake() {
    // Replaces every field at once, hooks and queues included. LiveBlocks returns to 0 even if
    // blocks are still held, so freeing one of those afterwards takes the count below zero. The
    // Bitmaps pointers are dropped without being freed.
    Fake = FakePlatform{};
}

// Memory -------------------------------------------------------------------------------

namespace {
// Uses up one allowed allocation per call. With AllocationsLeft at 2, two calls succeed and bring
// it to 0, and later ones are refused. It stops at 0 because a negative count would mean
// unlimited.
bool AllocationAllowed() {
    if (Fake.AllocationsLeft < 0) {
        return true;
    }
    if (Fake.AllocationsLeft == 0) {
        return false;
    }
    --Fake.AllocationsLeft;
    return true;
}
} // namespace

void* MemAlloc(size_t size) {
    Fake.LastBlockAsked = size;
    ++Fake.BlocksAsked;
    // The allowance is asked first, so a request then refused for its size has still used up one
    // allocation.
    if (!AllocationAllowed() || size > Fake.LargestBlock || size == Fake.RefusedBlockSize) {
        return nullptr;
    }
    void* block = HeapAllocZeroed(size);
    if (block != nullptr) {
        ++Fake.LiveBlocks;
    }
    return block;
}

void* MemRealloc(void* block, size_t size) {
    // A null block goes through MemAlloc and so counts as a new live block. Resizing an existing
    // one leaves LiveBlocks, BlocksAsked and LastBlockAsked alone, since one block stays one
    // block.
    if (block == nullptr) {
        return MemAlloc(size);
    }
    // Refusing before the heap is touched keeps the old block valid, and the caller still has to
    // free it.
    if (!AllocationAllowed() || size > Fake.LargestBlock) {
        return nullptr;
    }
    return HeapReallocZeroed(block, size);
}

void MemFree(void* block) {
    if (block != nullptr) {
        --Fake.LiveBlocks;
        HeapFreeBlock(block);
    }
}

// Time, repaints, timer ----------------------------------------------------------------

uint32_t TickCount() {
    return Fake.Now;
}

void RequestRepaint(const Rect* area) {
    // A null area is recorded as Whole with a zero rectangle, so Area means something only when
    // Whole is false.
    Fake.Repaints.push_back(
        RepaintRequest{area == nullptr, area != nullptr ? *area : Rect{0, 0, 0, 0}});
}

void UpdateNow() {
    ++Fake.UpdateNowCalls;
}

bool SetCellTimer(uint32_t firstTickMs) {
    if (Fake.TimerFails) {
        return false;
    }
    ++Fake.TimersSet;
    Fake.TimerRunning = true;
    // With Now at 1000 and a first tick of 20, the tick is due at 1020. The sum is unsigned and
    // wraps as the tick count does.
    Fake.TimerDue = Fake.Now + firstTickMs;
    return true;
}

void KillCellTimer() {
    ++Fake.TimersKilled;
    Fake.TimerRunning = false;
}

// Paths and start-up -------------------------------------------------------------------

std::string ExecutableFolder() {
    return Fake.Folder;
}

bool GameFolderIsPlayers(const std::string& folder) {
    Fake.FolderAsked = folder;
    return Fake.FolderIsPlayers;
}

bool OthersCanReplace(const std::string& path) {
    return Fake.Replaceable.count(path) != 0;
}

std::string PlayerDataFolder() {
    ++Fake.PlayerFolderAsked;
    return Fake.PlayerFolder;
}

// On the real files: a new file only, made by the layer's own call, and none left behind
// when the write falls short.
bool CreateFileHolding(const std::string& path, const void* data, int32_t count) {
    if (Fake.HoldingFails || count < 0 || FileExists(path)) {
        return false;
    }
    FileHandle made = CreateEmptyFile(path);
    if (made == NoFile) {
        return false;
    }
    CloseFile(made);
    // The "r+b" mode opens the file just made without creating one, so the handle from
    // CreateEmptyFile must be closed first and the file must still be there.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    bool whole = file != nullptr && std::fwrite(data, 1, static_cast<size_t>(count), file) ==
                                        static_cast<size_t>(count);
    // fclose stands before whole in the condition so that the file is closed even after a short
    // write. Its result counts too, because buffered bytes may reach the disk only then.
    whole = file != nullptr && std::fclose(file) == 0 && whole;
    if (!whole) {
        // The overload taking an error code does not throw for a file that cannot be removed, so
        // the caller still gets false.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return whole;
}

bool LockResultsFile(const std::string& path) {
    // The path is noted even when the lock is then refused, so ResultsLocked tells what was asked
    // for, not that the lock is held.
    Fake.ResultsLocked = path;
    return !Fake.ResultsLockHeld;
}

void ReleaseResultsLock() {
    Fake.ResultsLocked.clear();
}

InstanceLock StartInstance(const char* name) {
    Fake.InstanceLockName = name;
    // An outcome other than taken returns before the platform is brought up and without counting a
    // release, as no lock was held.
    if (Fake.InstanceLockOutcome != InstanceLockTaken) {
        return Fake.InstanceLockOutcome;
    }
    if (Fake.PlatformFails) {
        // Given back at once, as a layer does, so the lock's count records it.
        ++Fake.InstanceLocksReleased;
        return InstanceCannotStart;
    }
    Fake.PlatformInitialised = true;
    return InstanceLockTaken;
}
void ReleaseInstanceLock() {
    ++Fake.InstanceLocksReleased;
}

bool LoadPicture(GamePicture picture, CoreImage* image) {
    *image = CoreImage{0, 0, nullptr};
    if (picture < 0 || picture >= GamePictureCount) {
        return false;
    }
    const CoreImage& source = Fake.Bitmaps[picture];
    if (source.Pixels == nullptr || !CreateCoreImage(image, source.Width, source.Height)) {
        return false;
    }
    // Copies the pixels so that the caller's image and the test's source stay separate. Each pixel
    // is 4 bytes, so a 2 x 3 picture copies 24; widening before multiplying keeps the product out
    // of 32-bit arithmetic.
    std::memcpy(image->Pixels, source.Pixels,
                static_cast<size_t>(source.Width) * static_cast<size_t>(source.Height) * 4);
    return true;
}

void LoadFonts(const std::string& fontPath) {
    Fake.FontsLoaded.push_back(fontPath);
}
void ReleaseFonts(const std::string& fontPath) {
    Fake.FontsReleased.push_back(fontPath);
}

int32_t RunMessageLoop() {
    if (Fake.MessageLoop != nullptr) {
        return Fake.MessageLoop();
    }
    return Fake.QuitCode < 0 ? 0 : Fake.QuitCode;
}
void PostQuit(int32_t code) {
    Fake.QuitCode = code;
}

// The main window ----------------------------------------------------------------------

bool CreatePlatformWindow(const char* className, const char* title) {
    if (Fake.WindowFails) {
        return false;
    }
    Fake.WindowCreated = true;
    Fake.WindowClassName = className;
    Fake.WindowTitle = title;
    return true;
}
Size PrimaryScreenSize() {
    return Fake.Screen;
}

void PlaceMainWindow(Point position, Size size) {
    Fake.PlacedAt = position;
    Fake.PlacedSize = size;
}

Rect MainWindowScreenRect() {
    // Right and bottom are exclusive: a window placed at (10, 20) with size 100 x 50 gives 10, 20,
    // 110, 70.
    return Rect{Fake.PlacedAt.X, Fake.PlacedAt.Y, Fake.PlacedAt.X + Fake.PlacedSize.Width,
                Fake.PlacedAt.Y + Fake.PlacedSize.Height};
}

void ShowMainWindow() {
    Fake.WindowShown = true;
}

void SetMainWindowShape(const Rect* rects, int32_t count) {
    Fake.WindowShaped = true;
    // A count of 0 leaves the list empty, and WindowShaped then tells an empty shape from one that
    // was not set.
    Fake.WindowShape.assign(rects, rects + count);
}

Point PointerPosition() {
    return Fake.Pointer;
}
void CapturePointer() {
    Fake.Captured = true;
}
void ReleasePointer() {
    Fake.Captured = false;
}
void MinimizeMainWindow() {
    ++Fake.Minimized;
    Fake.WindowCalls.push_back("MinimizeMainWindow");
}
void CloseMainWindow() {
    ++Fake.Closed;
    Fake.WindowCalls.push_back("CloseMainWindow");
}
void OpenHelpPage(const std::string& path) {
    Fake.ShellOpened.push_back(path);
    Fake.WindowCalls.push_back("OpenHelpPage " + path);
}
void OpenWebAddress(const std::string& address) {
    Fake.ShellOpened.push_back(address);
    Fake.WindowCalls.push_back("OpenWebAddress " + address);
}

// Painting -----------------------------------------------------------------------------

void PresentImage(PaintSurface*, const CoreImage& image) {
    ++Fake.Presents;
    // Copies the struct but shares the pixels, so a test sees what the buffer holds when it looks,
    // and must look before the buffer is freed.
    Fake.LastPresented = image;
}

void PresentIndexed8(PaintSurface*, int32_t width, int32_t height, const uint32_t* palette,
                     const uint8_t* pixels) {
    ++Fake.Indexed8Presents;
    Fake.LastIndexed8Size = Size{width, height};
    // Reads 256 entries whatever the picture uses, so the palette must be that long.
    Fake.LastIndexed8Palette.assign(palette, palette + Indexed8PaletteSize);
    Fake.LastIndexed8Pixels = pixels;
}

void DrawTextIn(PaintSurface*, const Rect& box, const char* text, const TextStyle& style) {
    Fake.Texts.push_back(TextDraw{box, text != nullptr ? text : "", style});
}

void DrawRaisedInnerEdge(PaintSurface*, const Rect& box) {
    Fake.Edges.push_back(box);
}

// Menus and dialogs --------------------------------------------------------------------

namespace {
// Leaves value untouched when the queue is empty; callers rely on this by filling in their default
// answer first.
template <typename T> bool TakeFront(std::deque<T>& queue, T* value) {
    if (queue.empty()) {
        return false;
    }
    *value = queue.front();
    queue.pop_front();
    return true;
}

void NoteModalOpen() {
    if (Fake.OnModalOpen != nullptr) {
        Fake.OnModalOpen();
    }
}
} // namespace

MenuExit TrackPopupMenu(const MenuItem* items, int32_t count, Point screenPoint, bool byKeyboard) {
    Fake.Menus.push_back(
        RecordedMenu{std::vector<MenuItem>(items, items + count), screenPoint, byKeyboard});
    uint32_t choice = 0;
    // The choice is taken from the queue even when it is 0 or there is no sink. With 0 and 5
    // queued, the first menu sends nothing and the second sends 5, before this call returns.
    if (TakeFront(Fake.MenuChoices, &choice) && choice != 0 && Fake.CommandSink != nullptr) {
        Fake.CommandSink(choice);
    }
    MenuExit exit = MenuExitClosed;
    TakeFront(Fake.MenuExits, &exit);
    return exit;
}

MessageAnswer ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    // The hook runs before the box is recorded, so it finds only the earlier ones in MessageBoxes.
    NoteModalOpen();
    Fake.MessageBoxes.push_back(RecordedMessageBox{text, caption, kind});
    MessageAnswer answer = kind == MessageQuestionYesNo ? AnswerNo : AnswerOk;
    TakeFront(Fake.MessageBoxAnswers, &answer);
    return answer;
}

OptionsAnswer RunOptionsDialog(int32_t low, int32_t high, int32_t level) {
    NoteModalOpen();
    ++Fake.OptionsDialogs;
    Fake.OptionsLow = low;
    Fake.OptionsHigh = high;
    Fake.OptionsLevel = level;
    OptionsAnswer answer{OptionsCancelled, level};
    TakeFront(Fake.OptionsAnswers, &answer);
    return answer;
}

void RunNameDialog(char* name, size_t capacity) {
    NoteModalOpen();
    ++Fake.NameDialogs;
    std::string answer;
    // Capacity is tested first, so a call with no room leaves the queued answer for the next
    // dialog.
    if (capacity == 0 || !TakeFront(Fake.NameAnswers, &answer)) {
        return;
    }
    // One byte is kept for the terminator: with capacity 5, "Robert" becomes "Robe" and the zero
    // goes to name[4].
    size_t n = answer.size() < capacity - 1 ? answer.size() : capacity - 1;
    std::memcpy(name, answer.data(), n);
    name[n] = '\0';
}

void RunTop10Dialog(int32_t) {
    NoteModalOpen();
    ++Fake.Top10Dialogs;
}

// The About text: a known pattern, the top-left quarter of the buffer lit.
void RasteriseAboutText(uint8_t* buffer, int32_t width, int32_t height, const char*) {
    // The halves round down: a 5 x 4 buffer gets columns 0 and 1 lit in rows 0 and 1, and other
    // bytes are not written.
    for (int32_t y = 0; y < height / 2; ++y) {
        for (int32_t x = 0; x < width / 2; ++x) {
            buffer[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                1;
        }
    }
}

// The About box and its ticker thread ---------------------------------------------------

FakeAboutBox FakeAbout;

// Resets field by field because a mutex, a condition variable and atomics cannot be assigned from
// a fresh object. LiveThreads is left as it is, since a thread still running will lower it when it
// ends.
void ResetFakeAbout() {
    FakeAbout.DialogFails = false;
    FakeAbout.ThreadFails = false;
    FakeAbout.ClientSize = Size{294, 306};
    FakeAbout.WhileOpen = nullptr;
    FakeAbout.Showings.clear();
    FakeAbout.Ends = 0;
    FakeAbout.Repaints = 0;
    FakeAbout.Focuses = 0;
    FakeAbout.Delivered = 0;
    FakeAbout.ThreadsMade = 0;
    FakeAbout.ThreadsResumed = 0;
    FakeAbout.ThreadsJoined = 0;
    FakeAbout.Init = nullptr;
    FakeAbout.Tick = nullptr;
    FakeAbout.OnResume = nullptr;
    std::lock_guard<std::mutex> hold(FakeAbout.Lock);
    FakeAbout.LiveShowing = 0;
    FakeAbout.Queue.clear();
    FakeAbout.Accepted = 0;
    FakeAbout.Refused = 0;
    FakeAbout.PostedFor.clear();
    FakeAbout.Sleeps = 0;
}

namespace {
void SetLiveShowing(uint32_t showing) {
    std::lock_guard<std::mutex> hold(FakeAbout.Lock);
    FakeAbout.LiveShowing = showing;
    FakeAbout.Queue.clear(); // a closed dialog's queued ticks go with it
}
} // namespace

void RunAboutDialog(uint32_t showing) {
    FakeAbout.Showings.push_back(showing);
    if (FakeAbout.DialogFails) {
        return;
    }
    // The showing goes live before Init runs, so ticks posted from then on are accepted. WhileOpen
    // takes the place of the modal loop: the dialog closes when that hook returns, not when
    // EndAboutDialog is called.
    SetLiveShowing(showing);
    if (FakeAbout.Init != nullptr) {
        FakeAbout.Init(FakeAbout.ClientSize.Width, FakeAbout.ClientSize.Height);
    }
    if (FakeAbout.WhileOpen != nullptr) {
        FakeAbout.WhileOpen();
    }
    SetLiveShowing(0);
}

void EndAboutDialog() {
    ++FakeAbout.Ends;
}
void RequestAboutRepaint() {
    ++FakeAbout.Repaints;
}
void FocusAboutControl() {
    ++FakeAbout.Focuses;
}

bool PostAboutTick(uint32_t showing) {
    std::lock_guard<std::mutex> hold(FakeAbout.Lock);
    FakeAbout.PostedFor.push_back(showing);
    // Zero is refused outright because LiveShowing is 0 while no dialog is open, and the two would
    // otherwise match. With showing 3 open, a late tick for 2 is refused as well.
    if (showing == 0 || showing != FakeAbout.LiveShowing) {
        ++FakeAbout.Refused;
        return false;
    }
    ++FakeAbout.Accepted;
    FakeAbout.Queue.push_back(showing);
    FakeAbout.Posted.notify_all();
    return true;
}

bool WaitForFakeAboutTicks(int32_t count) {
    std::unique_lock<std::mutex> hold(FakeAbout.Lock);
    // Waiting gives up the lock so that the ticker can post. The condition is also checked before
    // the first wait, so ticks already queued count, while delivered ones have left the queue and
    // do not.
    return FakeAbout.Posted.wait_for(hold, std::chrono::seconds(10), [count] {
        return static_cast<int32_t>(FakeAbout.Queue.size()) >= count;
    });
}

// Takes one tick per round and looks at the queue again, so ticks posted while a handler runs are
// delivered and counted in the same call. Holding the lock across Tick would deadlock if the
// handler posted or closed the dialog.
int32_t DeliverFakeAboutTicks() {
    int32_t delivered = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(FakeAbout.Lock);
            if (FakeAbout.Queue.empty()) {
                break;
            }
            FakeAbout.Queue.pop_front();
        }
        ++delivered;
        ++FakeAbout.Delivered;
        if (FakeAbout.Tick != nullptr) {
            FakeAbout.Tick(); // outside the lock, as a real event loop runs its handlers
        }
    }
    return delivered;
}

namespace {
// What a thread of the fake runs: the core's procedure, then its own count.
struct CountedCall {
    void (*Proc)(void*);
    void* Argument;
};
void RunCounted(void* argument) {
    auto* call = static_cast<CountedCall*>(argument);
    call->Proc(call->Argument);
    delete call;
    // Lowered last, so once LiveThreads reaches 0 each counted procedure has returned and its
    // record is freed.
    --FakeAbout.LiveThreads;
}
} // namespace

PlatformThread* CreateSuspendedThread(void (*proc)(void*), void* argument) {
    if (FakeAbout.ThreadFails || proc == nullptr) {
        return nullptr;
    }
    auto* call = new CountedCall{proc, argument};
    // Counted before the thread is started, so the thread's own decrement cannot come first. On
    // success RunCounted owns and deletes the record; on failure both steps are undone here.
    ++FakeAbout.LiveThreads;
    PlatformThread* thread = StartGatedThread(RunCounted, call);
    if (thread == nullptr) {
        delete call;
        --FakeAbout.LiveThreads;
        return nullptr;
    }
    ++FakeAbout.ThreadsMade;
    return thread;
}

void ResumePlatformThread(PlatformThread* thread) {
    if (thread == nullptr || GateOpened(thread)) {
        return;
    }
    ++FakeAbout.ThreadsResumed;
    // The hook runs before the gate opens, so it sees the state as it was before the procedure
    // starts.
    if (FakeAbout.OnResume != nullptr) {
        FakeAbout.OnResume();
    }
    OpenGate(thread);
}

void JoinPlatformThread(PlatformThread* thread) {
    if (thread == nullptr) {
        return;
    }
    JoinGatedThread(thread);
    // Counted after the wait, so a test that reads the number knows those threads have finished.
    ++FakeAbout.ThreadsJoined;
}

void SleepMilliseconds(uint32_t milliseconds) {
    ++FakeAbout.Sleeps;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void FocusBoardCell(int32_t col, int32_t row) {
    // The column is stored as X and the row as Y.
    Fake.FocusedCells.push_back(Point{col, row});
}

void ReaderTextsChanged() {
    ++Fake.ReaderTextChanges;
}

void AnnounceToReader(const char* text) {
    // A null text is recorded as an empty entry, since a std::string cannot be built from null,
    // and the call still shows in the list.
    Fake.Announcements.push_back(text != nullptr ? text : "");
}
