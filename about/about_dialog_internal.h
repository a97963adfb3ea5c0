// The About box's ticker: what about/about_dialog.cpp and its tests share.
#pragma once

#include <atomic>
#include <cstdint>

#include "about/about_dialog.h"

struct PlatformThread;

constexpr uint32_t AboutTickPeriod = 50; // milliseconds the ticker sleeps between posts

// The ticker of one showing. Each showing has its own record with its own run flag, and
// ShowAbout waits for the ticker to end before it returns, so no ticker ever lives on into
// a later showing; the showing number also keeps its posts away from any other dialog.
struct AboutTickerRecord {
    std::atomic<bool> Running; // set while the dialog runs; the only state both threads share
    uint32_t Showing;          // written before the thread exists, read-only after
};

// The ticker thread's procedure; argument is the showing's AboutTickerRecord.
void AboutTickerProc(void* argument);

// The ticker of the open About box, null when none is open or none could be made.
extern PlatformThread* AboutTicker;
// The number of the latest showing; 0 before the first.
extern uint32_t AboutShowing;
