// The About box: its dialog, the fireworks control and the ticker that paces them.
#pragma once

#include <atomic>
#include <cstdint>

struct PaintSurface;
struct PlatformThread;

// Runs the About box modally and returns when it has closed and its ticker has ended.
// Called on the main thread; a call while an About box is already open does nothing.
void ShowAbout();

// What the platform's About dialog calls, on the main thread, while RunAboutDialog runs.
// The dialog and its control exist; width x height is the control's client size in pixels.
void OnAboutInit(int32_t width, int32_t height);
// One delivered tick: one step of the fireworks and one repaint of the control.
void OnAboutTick();
// The control's paint: the whole canvas at (0, 0).
void OnAboutPaint(PaintSurface* surface);
// OK, Enter, Escape or the close box: the dialog ends, always as with OK.
void OnAboutClose();
// A press of the left button on the control.
void OnAboutControlPress();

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
