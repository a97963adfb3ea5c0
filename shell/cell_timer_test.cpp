// Tests of the cell timer's start and stop.
#include "shell/cell_timer.h"

#include <gtest/gtest.h>

#include "rules/rules_test_support.h"

namespace {

TEST(CellTimer, StartsOnceClearsBusyAndStopsOnce) {
    SetUpGame({});
    Game.Busy = 1;
    StartCellTimer();
    EXPECT_EQ(Game.Busy, 0);
    EXPECT_EQ(Game.CellTimerRunning, 1);
    EXPECT_EQ(Fake.TimersSet, 1);
    Game.Busy = 1;
    // Busy is cleared before the check for a running timer, so this call clears it again though it
    // makes no second timer.
    StartCellTimer();
    EXPECT_EQ(Game.Busy, 0);
    EXPECT_EQ(Fake.TimersSet, 1);
    StopCellTimer();
    EXPECT_EQ(Game.CellTimerRunning, 0);
    EXPECT_EQ(Fake.TimersKilled, 1);
    EXPECT_FALSE(Fake.TimerRunning);
    // The first stop set CellTimerRunning to 0, so this one never gets to KillCellTimer.
    StopCellTimer();
    EXPECT_EQ(Fake.TimersKilled, 1);
    StartCellTimer();
    EXPECT_EQ(Fake.TimersSet, 2);
}

TEST(CellTimer, AFailedStartLeavesItStoppedAndALaterStartTriesAgain) {
    SetUpGame({});
    Fake.TimerFails = true;
    Game.Busy = 1;
    StartCellTimer();
    EXPECT_EQ(Game.Busy, 0);
    EXPECT_EQ(Game.CellTimerRunning, 0);
    // The failed SetCellTimer left CellTimerRunning at 0, so there is nothing to kill and the next
    // start tries again.
    StopCellTimer();
    EXPECT_EQ(Fake.TimersKilled, 0);
    Fake.TimerFails = false;
    StartCellTimer();
    EXPECT_EQ(Game.CellTimerRunning, 1);
    EXPECT_EQ(Fake.TimersSet, 1);
}

} // namespace
