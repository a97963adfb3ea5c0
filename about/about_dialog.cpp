// The About box: its dialog, the fireworks control and the ticker that paces them.
#include "about/about_dialog.h"

#include "about/about_dialog_internal.h"
#include "about/fireworks.h"
#include "platform/platform.h"

PlatformThread* AboutTicker = nullptr;
uint32_t AboutShowing = 0;

namespace {

// Set for the whole of ShowAbout: the callbacks act only for the box that is open.
bool AboutOpen = false;

uint32_t NextShowing() {
    ++AboutShowing;
    if (AboutShowing == 0) { // after a wrap, 0 still means "no showing"
        ++AboutShowing;
    }
    return AboutShowing;
}

} // namespace

void ShowAbout() {
    if (AboutOpen) {
        return;
    }
    AboutOpen = true;
    AboutTickerRecord ticker;
    ticker.Running.store(true);
    ticker.Showing = NextShowing();
    AboutTicker = CreateSuspendedThread(AboutTickerProc, &ticker);
    RunAboutDialog(ticker.Showing);
    ticker.Running.store(false);
    // A ticker that was never resumed (the dialog did not appear) is resumed here, finds its
    // flag clear and ends at once; a running one ends within one period. Either way it is
    // gone before its record and the canvas are.
    JoinPlatformThread(AboutTicker);
    AboutTicker = nullptr;
    ReleaseFireCanvas();
    AboutOpen = false;
}

void OnAboutInit(int32_t width, int32_t height) {
    if (!AboutOpen) {
        return;
    }
    CreateFireCanvas(width, height);
    ResumePlatformThread(AboutTicker);
}

void OnAboutTick() {
    if (!AboutOpen) {
        return;
    }
    FireworksTick();
    RequestAboutRepaint();
}

void OnAboutPaint(PaintSurface* surface) {
    if (!AboutOpen) {
        return;
    }
    PaintFireCanvas(surface);
}

void OnAboutClose() {
    EndAboutDialog();
}

void OnAboutControlPress() {
    FocusAboutControl();
}

void AboutTickerProc(void* argument) {
    auto* ticker = static_cast<AboutTickerRecord*>(argument);
    while (ticker->Running.load()) {
        SleepMilliseconds(AboutTickPeriod);
        if (!PostAboutTick(ticker->Showing)) {
            break; // the dialog is gone
        }
    }
}
