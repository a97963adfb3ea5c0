// The About box opened and closed many times on the real Qt layer, each time with ticks of
// its own still queued as it closes and a stale ticker posting for earlier showings.
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "about/about_dialog_internal.h"
#include "about/fireworks_internal.h"
#include "platform/platform.h"
#include "platform/qt/qt_test_support.h"
#include "rules/game_state.h"

namespace {

// 200 showings here; scripts/long-checks.sh asks for many more.
int Showings() {
    const char* asked = std::getenv("QUENMIRE_ABOUT_SHOWINGS");
    int count = asked != nullptr ? std::atoi(asked) : 0;
    return count > 0 ? count : 200;
}

// Counts the ticks handed to any object of the program, and those that did not step the
// fireworks of the box that is open: a tick the dialog drops as another showing's, or one
// that comes when no box is open. Every step draws from the game's random numbers, so a
// handed tick that left the seed as it was is no step.
class TickChecker : public QObject {
  public:
    TickChecker() { qApp->installEventFilter(this); }
    int Ticks = 0;
    int NotStepped = 0;

    // Once the last tick handed has been handled.
    void Finish() {
        NotStepped += Pending && Game.RandomSeed == SeedBefore ? 1 : 0;
        Pending = false;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (IsTick(event)) {
            Finish(); // the tick before this one has been handled by now
            ++Ticks;
            Pending = true;
            SeedBefore = Game.RandomSeed;
        }
        return false;
    }

  private:
    bool Pending = false;
    uint32_t SeedBefore = 0;
};

// What one showing saw.
struct Showing {
    bool Opened = false;
    int Tickers = -1;         // threads of the layer while the box was up, beside the stale one
    bool Delivered = true;    // a tick came while waiting for one
    bool StaleRaced = true;   // the stale ticker posted while this box was up
    bool OwnAccepted = false; // the box's own ticks, posted here, were taken
};

// Runs once the About box is up: checks that one ticker runs for it, waits until the
// stale ticker has tried this box, posts two ticks of the box's own (one before the close
// and one after it, so that one is certainly still queued as the box goes) and closes it
// with Escape. Every tenth showing first waits for a tick to be delivered, so delivery is
// seen to work throughout.
void HoldThenClose(Showing* seen, bool waitForATick, int otherThreads,
                   const std::atomic<int>* stalePosts, const TickChecker* checker) {
    WhenModalOpens(
        "About",
        [=](QWidget* modal) {
            seen->Opened = true;
            seen->Tickers = LayerThreadCount() - otherThreads;
            if (waitForATick) {
                const int before = checker->Ticks;
                seen->Delivered = QTest::qWaitFor([&] { return checker->Ticks > before; }, 10000);
            }
            // Two passes of the stale ticker: the second began after this box was live.
            const int posted = stalePosts->load();
            seen->StaleRaced = QTest::qWaitFor([&] { return stalePosts->load() > posted + 1; });
            seen->OwnAccepted = PostAboutTick(AboutShowing);
            QTest::keyClick(modal, Qt::Key_Escape);
            seen->OwnAccepted = PostAboutTick(AboutShowing) && seen->OwnAccepted;
        },
        4000, 1);
}

TEST(AboutStress, ManyShowingsWithTicksQueuedAtTheCloseLeaveNothingBehind) {
    const int showings = Showings();
    Game.RandomSeed = 77;
    const int threadsBefore = LayerThreadCount();
    const uint32_t first = AboutShowing;

    // A ticker that outlived its box: it keeps posting for showings already closed, and
    // every such post must be refused, never reach a later box.
    std::atomic<uint32_t> live{0};
    std::atomic<bool> stop{false};
    std::atomic<int> staleAccepted{0};
    std::atomic<int> stalePosts{0};
    std::thread stale([&] {
        while (!stop.load()) {
            uint32_t now = live.load();
            for (uint32_t earlier : {now - 1, now - 2, now - 500}) {
                if (now > first + 2 && earlier > first && PostAboutTick(earlier)) {
                    ++staleAccepted;
                }
            }
            ++stalePosts;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const int otherThreads = threadsBefore + 1; // the stale ticker

    TickChecker checker;
    for (int i = 0; i < showings; ++i) {
        Showing seen;
        HoldThenClose(&seen, i % 10 == 0, otherThreads, &stalePosts, &checker);
        live.store(AboutShowing + 1); // the showing ShowAbout is about to open
        ShowAbout();
        ASSERT_TRUE(seen.Opened) << "showing " << i;
        EXPECT_EQ(seen.Tickers, 1) << "showing " << i << ": not one ticker for the box";
        EXPECT_TRUE(seen.Delivered) << "showing " << i;
        EXPECT_TRUE(seen.StaleRaced) << "showing " << i;
        EXPECT_TRUE(seen.OwnAccepted) << "showing " << i;
        checker.Finish();
        ASSERT_EQ(checker.NotStepped, 0)
            << "showing " << i << ": a tick not of the open box was handed on";
        ASSERT_EQ(AboutCanvas.Output, nullptr) << "showing " << i;
        ASSERT_EQ(AboutTicker, nullptr) << "showing " << i;
    }
    stop.store(true);
    stale.join();

    EXPECT_EQ(AboutShowing, first + static_cast<uint32_t>(showings));
    EXPECT_EQ(staleAccepted.load(), 0) << "a tick of a closed box was accepted";
    EXPECT_GE(checker.Ticks, showings / 10) << "the ticks stopped being delivered";
    EXPECT_EQ(LayerThreadCount(), threadsBefore) << "a ticker outlived its box";
}

} // namespace
