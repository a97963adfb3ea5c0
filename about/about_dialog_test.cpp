// Tests of the About box's core: the showing, its callbacks and the ticker's life.
#include "about/about_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "about/about_dialog_internal.h"
#include "about/fireworks_internal.h"
#include "platform/fake/fake_platform.h"
#include "rules/game_state.h"

namespace {

// A canvas of 0 x 0 has no cells to scan, so the null Output is not read and the answer is false.
bool OutputHasText() {
    size_t size = static_cast<size_t>(AboutCanvas.Width) * static_cast<size_t>(AboutCanvas.Height);
    for (size_t i = 0; i < size; ++i) {
        if (AboutCanvas.Output[i] == TextHeat) {
            return true;
        }
    }
    return false;
}

// Black is heat 0, which the palette maps to colour 0: (10 * 0 + 5) / 11 = 0 for green, and 0 for
// blue. An empty canvas counts as black too.
bool OutputIsBlack() {
    size_t size = static_cast<size_t>(AboutCanvas.Width) * static_cast<size_t>(AboutCanvas.Height);
    for (size_t i = 0; i < size; ++i) {
        if (AboutCanvas.Output[i] != 0) {
            return false;
        }
    }
    return true;
}

// Every test starts from a reset fake, a zeroed Game and one fixed seed. Init and Tick are wired
// to the real callbacks; paint, close and press are called by the tests themselves.
class AboutDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFake();
        ResetFakeAbout();
        std::memset(&Game, 0, sizeof Game);
        Game.RandomSeed = 12345;
        FakeAbout.Init = OnAboutInit;
        FakeAbout.Tick = OnAboutTick;
    }
    void TearDown() override {
        ReleaseFireCanvas();
        EXPECT_EQ(FakeAbout.LiveThreads.load(), 0) << "a ticker outlived its showing";
    }
};

TEST_F(AboutDialogTest, CanvasIsBuiltBeforeTheTickerStartsAndReleasedAfterTheBoxCloses) {
    // Static, so that the lambdas reach them without a capture; they outlive the test body and are
    // therefore reset by hand.
    static bool builtAtResume;
    static Size seenWhileOpen;
    builtAtResume = false;
    seenWhileOpen = Size{0, 0};
    FakeAbout.ClientSize = Size{294, 306};
    // OnAboutInit builds the canvas before it resumes the ticker, so Output must already be set
    // here.
    FakeAbout.OnResume = [] { builtAtResume = AboutCanvas.Output != nullptr; };
    FakeAbout.WhileOpen = [] { seenWhileOpen = Size{AboutCanvas.Width, AboutCanvas.Height}; };

    ShowAbout();

    EXPECT_TRUE(builtAtResume);
    // 8 * (294 / 8 + 1) = 8 * 37 = 296; a width of exactly 296 would become 304.
    EXPECT_EQ(seenWhileOpen.Width, 296); // the control's width rounded up past a multiple of 8
    EXPECT_EQ(seenWhileOpen.Height, 306);
    EXPECT_EQ(FakeAbout.ThreadsMade, 1);
    EXPECT_EQ(FakeAbout.ThreadsResumed, 1);
    EXPECT_EQ(FakeAbout.ThreadsJoined, 1);
    EXPECT_EQ(FakeAbout.LiveThreads.load(), 0);
    EXPECT_EQ(AboutCanvas.Output, nullptr);
    EXPECT_EQ(AboutCanvas.Width, 0);
    EXPECT_EQ(AboutTicker, nullptr);
}

TEST_F(AboutDialogTest, EachDeliveredTickStepsTheFireworksAndRepaintsOnce) {
    static bool blackBeforeFirstTick;
    static bool textAfterTicks;
    static int32_t delivered;
    static int32_t repaintsAfter;
    blackBeforeFirstTick = textAfterTicks = false;
    delivered = repaintsAfter = 0;
    FakeAbout.WhileOpen = [] {
        // BuildTextMask borrows Output for its raster and clears it again, so no text shows until
        // a tick composes the picture.
        blackBeforeFirstTick = OutputIsBlack();
        // Let several ticks queue up while the main thread is held, as a busy UI would.
        ASSERT_TRUE(WaitForFakeAboutTicks(3));
        // A failed ASSERT above leaves only the lambda; delivered then stays 0 and the checks
        // after ShowAbout fail as well.
        delivered = DeliverFakeAboutTicks();
        repaintsAfter = FakeAbout.Repaints;
        textAfterTicks = OutputHasText();
    };

    ShowAbout();

    EXPECT_TRUE(blackBeforeFirstTick);
    // At least 3, not exactly: the ticker keeps posting while the main thread wakes from its wait.
    EXPECT_GE(delivered, 3);
    EXPECT_EQ(repaintsAfter, delivered); // one repaint per tick: none merged, none dropped
    EXPECT_TRUE(textAfterTicks);
    std::lock_guard<std::mutex> hold(FakeAbout.Lock);
    for (uint32_t showing : FakeAbout.PostedFor) {
        EXPECT_EQ(showing, FakeAbout.Showings.at(0));
    }
}

// OnAboutClose does not look at AboutOpen, so no showing is needed here.
TEST_F(AboutDialogTest, ClosingEndsTheDialog) {
    OnAboutClose();
    EXPECT_EQ(FakeAbout.Ends, 1);
}

TEST_F(AboutDialogTest, PressOnTheControlTakesTheFocus) {
    OnAboutControlPress();
    EXPECT_EQ(FakeAbout.Focuses, 1);
}

TEST_F(AboutDialogTest, SecondShowingStartsFreshAndNoOldTickerReachesIt) {
    static int32_t burstsAtSecondInit;
    static int32_t threadsAtSecondResume;
    // No real count is -1, so a resume hook that never ran cannot pass for a good result.
    burstsAtSecondInit = threadsAtSecondResume = -1;
    FakeAbout.WhileOpen = [] {
        ASSERT_TRUE(WaitForFakeAboutTicks(2));
        DeliverFakeAboutTicks();
    };
    ShowAbout();
    ASSERT_EQ(FakeAbout.Showings.size(), 1u);
    // ShowAbout has joined the first ticker, so this count is final and later entries belong to
    // the second showing.
    size_t postsOfFirst = 0;
    {
        std::lock_guard<std::mutex> hold(FakeAbout.Lock);
        postsOfFirst = FakeAbout.PostedFor.size();
    }

    FakeAbout.OnResume = [] {
        // The first showing launched a burst on its first tick, since BurstCount was 0; a 0 here
        // shows that closing removed it.
        burstsAtSecondInit = AboutCanvas.BurstCount;
        threadsAtSecondResume = FakeAbout.LiveThreads.load();
    };
    ShowAbout();

    ASSERT_EQ(FakeAbout.Showings.size(), 2u);
    EXPECT_NE(FakeAbout.Showings[0], FakeAbout.Showings[1]);
    EXPECT_EQ(burstsAtSecondInit, 0);
    EXPECT_EQ(threadsAtSecondResume, 1); // its own ticker and no other
    std::lock_guard<std::mutex> hold(FakeAbout.Lock);
    for (size_t i = postsOfFirst; i < FakeAbout.PostedFor.size(); ++i) {
        EXPECT_EQ(FakeAbout.PostedFor[i], FakeAbout.Showings[1]) << "post " << i;
    }
}

TEST_F(AboutDialogTest, TickerOfADialogThatNeverAppearedIsDisposedOf) {
    FakeAbout.DialogFails = true;
    ShowAbout();
    EXPECT_EQ(FakeAbout.ThreadsMade, 1);
    // Only OnAboutInit calls ResumePlatformThread, and it never ran; the resume done within the
    // join is not counted.
    EXPECT_EQ(FakeAbout.ThreadsResumed, 0);
    EXPECT_EQ(FakeAbout.ThreadsJoined, 1);
    EXPECT_EQ(FakeAbout.LiveThreads.load(), 0);
    // The loop sleeps before it posts, so no sleep means that Running was already false at the
    // first test.
    EXPECT_EQ(FakeAbout.Sleeps.load(), 0); // it found its flag clear and ended at once
    std::lock_guard<std::mutex> hold(FakeAbout.Lock);
    EXPECT_TRUE(FakeAbout.PostedFor.empty());
    EXPECT_EQ(AboutCanvas.Output, nullptr);
}

TEST_F(AboutDialogTest, WithoutATickerTheBoxOpensAndClosesAndStaysBlack) {
    static bool built;
    built = false;
    FakeAbout.ThreadFails = true;
    // Output is tested for null first because OutputIsBlack is also true of a canvas that was
    // never built.
    FakeAbout.WhileOpen = [] { built = AboutCanvas.Output != nullptr && OutputIsBlack(); };
    ShowAbout();
    EXPECT_TRUE(built);
    EXPECT_EQ(FakeAbout.ThreadsMade, 0);
    EXPECT_EQ(FakeAbout.Repaints, 0);
    EXPECT_EQ(AboutCanvas.Output, nullptr);
}

// Without the AboutOpen check, OnAboutInit would build a canvas that no ShowAbout is there to
// release.
TEST_F(AboutDialogTest, CallbacksOutsideAShowingTouchNoCanvas) {
    OnAboutInit(294, 306);
    EXPECT_EQ(AboutCanvas.Output, nullptr);
    OnAboutTick();
    OnAboutPaint(nullptr);
    EXPECT_EQ(FakeAbout.Repaints, 0);
    EXPECT_EQ(Fake.Indexed8Presents, 0);
}

TEST_F(AboutDialogTest, PaintPresentsTheCanvasWhileOpen) {
    static int32_t presents;
    static bool sawOutput;
    presents = 0;
    sawOutput = false;
    FakeAbout.WhileOpen = [] {
        OnAboutPaint(nullptr);
        presents = Fake.Indexed8Presents;
        // Compared while the box is open, as closing sets Output to null.
        sawOutput = Fake.LastIndexed8Pixels == AboutCanvas.Output;
    };
    ShowAbout();
    EXPECT_EQ(presents, 1);
    EXPECT_TRUE(sawOutput);
}

// The inner call returns before it takes a showing number or makes a thread. Otherwise it would
// overwrite AboutTicker and release the canvas of the box still open.
TEST_F(AboutDialogTest, AboutRequestedInsideTheOpenBoxDoesNothing) {
    FakeAbout.WhileOpen = [] { ShowAbout(); };
    ShowAbout();
    EXPECT_EQ(FakeAbout.Showings.size(), 1u);
    EXPECT_EQ(FakeAbout.ThreadsMade, 1);
}

TEST_F(AboutDialogTest, TickerLeavesItsLoopWhenTheDialogIsGoneOrItsFlagIsClear) {
    struct Case {
        const char* What;
        bool Running;
        int32_t Sleeps;
        size_t Posts;
    };
    // No dialog has the showing 77, so the first post is refused and the loop ends.
    const Case cases[] = {{"dialog gone", true, 1, 1}, {"flag clear", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ResetFakeAbout();
        AboutTickerRecord ticker;
        ticker.Running.store(c.Running);
        ticker.Showing = 77;
        // Runs on the test's own thread, so a loop that failed to end would hang the test.
        AboutTickerProc(&ticker);
        EXPECT_EQ(FakeAbout.Sleeps.load(), c.Sleeps);
        std::lock_guard<std::mutex> hold(FakeAbout.Lock);
        // The fake records a refused post too, hence one post but none accepted for "dialog gone".
        EXPECT_EQ(FakeAbout.PostedFor.size(), c.Posts);
        EXPECT_EQ(FakeAbout.Accepted, 0);
    }
}

} // namespace
