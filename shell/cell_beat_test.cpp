// Tests of the cell timer's beat: woken from rest, its first tick comes when a timer that
// never stopped would tick, whatever the phase of the wake and across the count's wrap.
#include "shell/cell_beat.h"

#include <gtest/gtest.h>

#include "rules/rules_test_support.h"
#include "shell/cell_timer.h"
#include "shell/cell_timer_internal.h"

namespace {

constexpr uint32_t Period = CellTimerPeriodMs;

TEST(CellBeat, TheDelayRunsToTheNextBeatAfterNow) {
    const struct {
        const char* Name;
        uint32_t Now;
        uint32_t Beat;
        uint32_t Delay;
    } cases[] = {
        {"on the beat: its tick has come", 1000, 1000, 50},
        {"just after a beat", 1001, 1000, 49},
        {"just before one", 1049, 1000, 1},
        {"many periods on", 1000 + 7 * Period + 20, 1000, 30},
        {"the beat still ahead", 990, 1000, 10},
        {"the beat a period and more ahead", 930, 1000, 20},
        {"the count wrapped since the beat", 3, 0xFFFFFFF0u, 31},
        {"wrapped, many periods on", 0xFFFFFFF0u + 1000 + 5, 0xFFFFFFF0u, 45},
        {"the beat ahead across the wrap", 0xFFFFFFFBu, 4, 9},
        {"the beat ahead on the wrap", 0xFFFFFFFFu, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DelayToNextBeat(c.Now, c.Beat), c.Delay) << c.Name;
    }
}

// The moment of the first tick after offset ms of a timer started at start that never
// stopped: the count wraps, the unwrapped offset does not.
uint32_t NeverStoppedTickAfter(uint32_t start, uint32_t offset) {
    return start + (offset / Period + 1) * Period;
}

TEST(CellBeat, AWokenTimerTicksWhereOneThatNeverStoppedWould) {
    for (uint32_t start : {1234u, 0xFFFFFF00u, 0xFFFFFFFFu}) {
        for (uint32_t wake : {1u, 30u, 49u, 50u, 51u, 260u, 99999u}) {
            SCOPED_TRACE(testing::Message()
                         << "started at " << start << ", woken " << wake << " ms later");
            SetUpGame({});
            Fake.Now = start;
            StartCellTimer();
            EXPECT_EQ(Fake.TimerDue, start + Period);
            LetCellTimerRest(true);
            ASSERT_FALSE(Fake.TimerRunning);
            Fake.Now = start + wake;
            LetCellTimerRest(false);
            ASSERT_TRUE(Fake.TimerRunning);
            EXPECT_EQ(Fake.TimerDue, NeverStoppedTickAfter(start, wake));

            // A rest before that first tick came, and a wake a little later: the same beat.
            LetCellTimerRest(true);
            Fake.Now += 3;
            LetCellTimerRest(false);
            EXPECT_EQ(Fake.TimerDue, NeverStoppedTickAfter(start, wake + 3));

            // A long rest, then a wake: still the beat of the start.
            LetCellTimerRest(true);
            Fake.Now += 40000 + 17;
            LetCellTimerRest(false);
            EXPECT_EQ(Fake.TimerDue, NeverStoppedTickAfter(start, wake + 3 + 40000 + 17));
        }
    }
}

TEST(CellBeat, AFailedWakeKeepsTheBeat) {
    SetUpGame({});
    Fake.Now = 500;
    StartCellTimer();
    LetCellTimerRest(true);
    Fake.TimerFails = true;
    Fake.Now = 620;
    LetCellTimerRest(false);
    EXPECT_EQ(Game.CellTimerResting, 1);
    Fake.TimerFails = false;
    Fake.Now = 777;
    LetCellTimerRest(false);
    EXPECT_EQ(Fake.TimerDue, 800u);
}

} // namespace
