// Tests of the bitmap resources, the instance lock, a start without a window and the
// ticker's threads.
#include <atomic>

#include "platform/win32/win32_test_support.h"
#include "shell/startup.h"
#include "skin/painter.h"

TEST(Win32Resources, TheFourBitmapsDecodeAtTheirSizesWithExactColours) {
    InitLayer();
    struct Case {
        GamePicture Id;
        int32_t Width;
        int32_t Height;
    };
    const Case cases[] = {{SkinPicture, 362, 427},
                          {CellSheetPicture, 396, 279},
                          {ButtonSheetPicture, 287, 66},
                          {DigitSheetPicture, 100, 24}};
    for (const Case& c : cases) {
        CoreImage image{};
        ASSERT_TRUE(LoadPicture(c.Id, &image)) << c.Id;
        EXPECT_EQ(image.Width, c.Width) << c.Id;
        EXPECT_EQ(image.Height, c.Height) << c.Id;
        if (c.Id == SkinPicture) {
            // The key colour must come through exact, or the window loses its outline.
            EXPECT_EQ(image.Pixels[0] & 0xFFFFFF, KeyColour);
            EXPECT_EQ(image.Pixels[426 * 362 + 361] & 0xFFFFFF, KeyColour);
            EXPECT_EQ(image.Pixels[200 * 362 + 180] & 0xFFFFFF, 0xFFFFFFu); // the white board
        }
        FreeCoreImage(&image);
    }
    CoreImage missing{1, 1, nullptr};
    EXPECT_FALSE(LoadPicture(static_cast<GamePicture>(GamePictureCount), &missing));
    EXPECT_EQ(missing.Pixels, nullptr);
    EXPECT_EQ(missing.Width, 0);
}

TEST(Win32InstanceLock, ASecondHolderOfTheNameIsRefusedUntilItIsReleased) {
    const char* name = "Quenmire lock test";
    ASSERT_EQ(StartInstance(name), InstanceLockTaken);
    HANDLE other = CreateMutexA(nullptr, FALSE, name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(other);
    ReleaseInstanceLock();
    ASSERT_EQ(StartInstance(name), InstanceLockTaken);
    ReleaseInstanceLock();
}

namespace {
// The procedure of a class that refuses every window made with it.
LRESULT CALLBACK RefuseWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_NCCREATE ? FALSE : DefWindowProcA(window, message, wParam, lParam);
}
} // namespace

TEST(Win32Startup, AMainWindowThatCannotBeMadeEndsTheRunAndFreesTheLock) {
    InitLayer();
    // Taken first under the main window's class name: the game's own registration fails,
    // and CreateWindowExA then finds this class, which refuses the window.
    WNDCLASSEXA taken{};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = RefuseWindow;
    taken.hInstance = Instance;
    taken.lpszClassName = InstanceName;
    ASSERT_NE(RegisterClassExA(&taken), 0);
    // Should the message loop run anyway, this ends it rather than leaving the test hanging.
    PostQuitMessage(7);

    int32_t code = RunApplication();

    MSG quit{};
    bool loopSkipped = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    UnregisterClassA(InstanceName, Instance);
    EXPECT_EQ(code, NoWindowCode);
    EXPECT_TRUE(loopSkipped) << "the message loop ran without a window";
    EXPECT_EQ(MainWindow, nullptr);
    // Released: the lock (so the next start runs), the fonts and the bitmaps.
    SetLastError(ERROR_SUCCESS);
    HANDLE next = CreateMutexA(nullptr, FALSE, InstanceName);
    EXPECT_NE(next, nullptr);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(next);
    EXPECT_EQ(FontHandle(GameFont), nullptr);
    EXPECT_EQ(FontHandle(AboutFont), nullptr);
    EXPECT_EQ(SkinBitmap.Pixels, nullptr);
}

namespace {
std::atomic<int> Runs{0};
void CountRun(void*) {
    Runs.fetch_add(1);
}
} // namespace

TEST(Win32Threads, ASuspendedThreadRunsOnceResumedAndJoinWaitsForIt) {
    Runs.store(0);
    PlatformThread* thread = CreateSuspendedThread(CountRun, nullptr);
    ASSERT_NE(thread, nullptr);
    SleepMilliseconds(20);
    EXPECT_EQ(Runs.load(), 0);
    ResumePlatformThread(thread);
    ResumePlatformThread(thread); // a second resume changes nothing
    JoinPlatformThread(thread);
    EXPECT_EQ(Runs.load(), 1);

    // A thread that was never resumed is started and ended by the join.
    JoinPlatformThread(CreateSuspendedThread(CountRun, nullptr));
    EXPECT_EQ(Runs.load(), 2);
    JoinPlatformThread(nullptr);
}

TEST(Win32About, NoTickReachesAShowingWithoutItsDialog) {
    EXPECT_FALSE(PostAboutTick(0));
    EXPECT_FALSE(PostAboutTick(7));
}
