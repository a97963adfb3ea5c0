// The About box on the page: dialog 101 as HTML, its fireworks canvas, and its ticks.
//
// The ticker is the page's own timer, not a thread. A thread would need WebAssembly threads,
// and so a page served with cross-origin isolation headers: the folder could no longer be
// put on any web host as it is. The timer belongs to one showing, is stopped before the
// dialog goes, and its ticks carry the showing, so no tick outlives its box.
#include <emscripten.h>

#include "about/about_dialog.h"
#include "platform/web/web_layer.h"

namespace {

// clang-format off
EM_JS(void, OpenPageAbout, (uint32_t showing, int width, int height),
      { QuenmirePage.openAbout(showing, width, height); });
EM_JS(void, StartPageAboutTicks, (uint32_t showing), { QuenmirePage.startAboutTicks(showing); });
EM_JS(void, ClosePageAbout, (), { QuenmirePage.closeAbout(); });
EM_JS(uint32_t, PageAboutShowing, (), { return QuenmirePage.aboutShowing(); });
EM_JS(void, FocusPageAboutControl, (), {
    const c = document.getElementById('about-canvas');
    if (c)
        c.focus();
});
// clang-format on

// The control, 196 x 188 dialog units of the classic 8-point base (6/4 and 13/8 pixels).
constexpr int32_t AboutControlWidth = (196 * 6 + 2) / 4;
constexpr int32_t AboutControlHeight = (188 * 13 + 4) / 8;

uint32_t OpenShowing = 0;
bool Ending = false;

} // namespace

void RunAboutDialog(uint32_t showing) {
    if (showing == 0 || OpenShowing != 0) {
        return;
    }
    OpenShowing = showing;
    Ending = false;
    OpenPageAbout(showing, AboutControlWidth, AboutControlHeight);
    EnterModal();
    OnAboutInit(AboutControlWidth, AboutControlHeight);
    StartPageAboutTicks(showing);
    while (!Ending) {
        WebEvent event = WaitForWebEvent();
        if (!HandleAboutEvent(event)) {
            DispatchMainWindowEvent(event, true);
        }
    }
    ClosePageAbout();
    LeaveModal();
    OpenShowing = 0;
}

bool HandleAboutEvent(const WebEvent& event) {
    switch (event.Kind) {
    case EventAboutTick:
        // A tick of an earlier showing, still queued, is dropped.
        if (static_cast<uint32_t>(event.A) == OpenShowing) {
            OnAboutTick();
        }
        return true;
    case EventAboutCommand:
        OnAboutClose();
        return true;
    case EventAboutPress:
        OnAboutControlPress();
        return true;
    default:
        return false;
    }
}

void EndAboutDialog() {
    Ending = true;
}

void RequestAboutRepaint() {
    if (OpenShowing != 0) {
        MarkAboutForPaint();
    }
}

void FocusAboutControl() {
    FocusPageAboutControl();
}

bool PostAboutTick(uint32_t showing) {
    if (showing == 0 || showing != PageAboutShowing()) {
        return false;
    }
    PostWebEvent(EventAboutTick, static_cast<int32_t>(showing));
    return true;
}

// The page has no threads: ShowAbout goes on without a ticker, and the page's timer above
// plays its part.
PlatformThread* CreateSuspendedThread(void (*)(void*), void*) {
    return nullptr;
}

void ResumePlatformThread(PlatformThread*) {}

void JoinPlatformThread(PlatformThread*) {}

void SleepMilliseconds(uint32_t milliseconds) {
    emscripten_sleep(milliseconds);
}
