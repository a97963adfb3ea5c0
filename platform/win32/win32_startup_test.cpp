// Tests of the bitmap resources, the instance lock and the ticker's threads.
#include <atomic>

#include "platform/win32/win32_test_support.h"

TEST(Win32Resources, TheFourBitmapsDecodeAtTheirSizesWithExactColours) {
    InitPlatform();
    struct Case {
        int32_t Id;
        int32_t Width;
        int32_t Height;
    };
    const Case cases[] = {{SkinBitmapId, 362, 427},
                          {CellSheetId, 396, 279},
                          {ButtonSheetId, 287, 66},
                          {DigitSheetId, 100, 24}};
    for (const Case& c : cases) {
        CoreImage image{};
        ASSERT_TRUE(LoadBitmapResource(c.Id, &image)) << c.Id;
        EXPECT_EQ(image.Width, c.Width) << c.Id;
        EXPECT_EQ(image.Height, c.Height) << c.Id;
        if (c.Id == SkinBitmapId) {
            // The key colour must come through exact, or the window loses its outline.
            EXPECT_EQ(image.Pixels[0] & 0xFFFFFF, KeyColour);
            EXPECT_EQ(image.Pixels[426 * 362 + 361] & 0xFFFFFF, KeyColour);
            EXPECT_EQ(image.Pixels[200 * 362 + 180] & 0xFFFFFF, 0xFFFFFFu); // the white board
        }
        FreeCoreImage(&image);
    }
    CoreImage missing{1, 1, nullptr};
    EXPECT_FALSE(LoadBitmapResource(104, &missing));
    EXPECT_EQ(missing.Pixels, nullptr);
    EXPECT_EQ(missing.Width, 0);
}

TEST(Win32InstanceLock, ASecondHolderOfTheNameIsRefusedUntilItIsReleased) {
    const char* name = "Quenmire lock test";
    ASSERT_TRUE(AcquireInstanceLock(name));
    HANDLE other = CreateMutexA(nullptr, FALSE, name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(other);
    ReleaseInstanceLock();
    ASSERT_TRUE(AcquireInstanceLock(name));
    ReleaseInstanceLock();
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
