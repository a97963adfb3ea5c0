// The About box opened and closed a thousand times on the real Qt layer, each time with
// ticks still queued as it closes and a stale ticker posting for earlier showings.
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "about/about_dialog.h"
#include "about/fireworks.h"
#include "platform/platform.h"
#include "platform/qt/qt_test_support.h"
#include "rules/game_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Showings = 1000;

// Counts the ticks a dialog is handed.
class TickCounter : public QObject {
  public:
    explicit TickCounter(QWidget* dialog) { dialog->installEventFilter(this); }
    int Ticks = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Ticks += IsTick(event) ? 1 : 0;
        return false;
    }
};

// What one showing saw.
struct Showing {
    bool Opened = false;
    bool Delivered = true; // a tick came while waiting for one
    int Ticks = 0;
    Clock::time_point Closed;
};

// Runs once the About box is up: lets the ticks pile up with the main thread held, so
// that some are still queued when the box goes, then closes it with Escape. Every tenth
// showing first waits for a tick to be delivered, so delivery is seen to work throughout.
void HoldThenClose(Showing* seen, bool waitForATick) {
    WhenModalOpens(
        "About",
        [=](QWidget* modal) {
            seen->Opened = true;
            TickCounter counter(modal);
            if (waitForATick) {
                seen->Delivered = QTest::qWaitFor([&] { return counter.Ticks >= 1; }, 10000);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(AboutTickPeriod + 15));
            QTest::keyClick(modal, Qt::Key_Escape);
            seen->Ticks = counter.Ticks;
            seen->Closed = Clock::now();
        },
        4000, 1);
}

TEST(AboutStress, AThousandShowingsWithTicksQueuedAtTheCloseLeaveNothingBehind) {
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
                ++stalePosts;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    int tooManyTicks = 0;
    int ticksSeen = 0;
    for (int i = 0; i < Showings; ++i) {
        Showing seen;
        HoldThenClose(&seen, i % 10 == 0);
        live.store(AboutShowing + 1); // the showing ShowAbout is about to open
        Clock::time_point opened = Clock::now();
        ShowAbout();
        ASSERT_TRUE(seen.Opened) << "showing " << i;
        EXPECT_TRUE(seen.Delivered) << "showing " << i;
        ASSERT_EQ(AboutCanvas.Output, nullptr) << "showing " << i;
        ASSERT_EQ(AboutTicker, nullptr) << "showing " << i;
        // The box's own ticker posts once a period from its start; anything more came
        // from somewhere else.
        auto open = std::chrono::duration_cast<std::chrono::milliseconds>(seen.Closed - opened);
        tooManyTicks += seen.Ticks > open.count() / AboutTickPeriod + 1 ? 1 : 0;
        ticksSeen += seen.Ticks;
    }
    stop.store(true);
    stale.join();

    EXPECT_EQ(AboutShowing, first + Showings);
    EXPECT_EQ(staleAccepted.load(), 0) << "a tick of a closed box was accepted";
    EXPECT_GT(stalePosts.load(), Showings);
    EXPECT_EQ(tooManyTicks, 0) << "a box was handed ticks that were not its own";
    EXPECT_GE(ticksSeen, Showings / 10) << "the ticks stopped being delivered";
    EXPECT_EQ(LayerThreadCount(), threadsBefore) << "a ticker outlived its box";
}

} // namespace
