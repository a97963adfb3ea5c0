// The browser layer's loops: the page's event queue, painting what is marked, the cell timer,
// the main window's events, closing and minimizing, and the end of the loop.
#include <algorithm>
#include <emscripten.h>

#include "about/about_dialog.h"
#include "platform/web/web_layer.h"
#include "rules/game_state.h"
#include "shell/commands.h"
#include "shell/keyboard.h"
#include "shell/main_window.h"
#include "shell/results_access.h"
#include "skin/layout.h"
#include "skin/skin_buttons.h"

namespace {

// Carries events from the page's queue to the game and paints between them. Each loop here calls
// WaitForWebEvent, which paints what is marked and then suspends until the page hands over one
// event, and passes that event to DispatchMainWindowEvent. RunModalLoop runs nested inside a
// handler until its own dialog ends, RunMessageLoop until PostQuit has set QuitPosted. Repaint
// requests only grow Invalid, which the next wait or UpdateNow empties. Neither painting nor
// closing touches the main window until NoteWindowCreated has been called.
bool QuitPosted = false;
int32_t QuitCode = 0;
bool WindowDestroyed = false;
bool WindowExists = false;
bool PointerCaptured = false;
bool ImportWaiting = false; // a results file came in while a dialog was open

// What of the main window is marked for painting; empty when nothing is.
Rect Invalid{0, 0, 0, 0};
bool AboutInvalid = false;

bool IsEmpty(const Rect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// The smallest rectangle around both, so {0,0,10,10} and {50,50,60,60} give {0,0,60,60} and the
// gap is painted too. An empty side is left out, or the resting {0,0,0,0} would stretch every mark
// to the window's corner.
Rect Union(const Rect& a, const Rect& b) {
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    return Rect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom)};
}

Rect WholeWindow() {
    return Rect{0, 0, WindowSize.Width, WindowSize.Height};
}

// clang-format off
EM_ASYNC_JS(void, WaitForPageEvent, (int32_t * out), {
    const e = await QuenmirePage.next();
    for (let i = 0; i < 4; ++i)
        HEAP32[(out >> 2) + i] = e[i];
});
EM_JS(void, PostPageEvent, (int32_t kind, int32_t a), { QuenmirePage.post(kind, a); });
EM_JS(void, StartPageTimer, (uint32_t firstTickMs), {
    if (!QuenmirePage.cellTimer) {
        QuenmirePage.cellTimer = setTimeout(() => {
            QuenmirePage.cellTimer = setInterval(() => QuenmirePage.post(1), 50);
            QuenmirePage.post(1);
        }, firstTickMs);
    }
});
EM_JS(void, StopPageTimer, (), {
    // Timeouts and intervals share one list of ids: this stops either.
    clearInterval(QuenmirePage.cellTimer);
    QuenmirePage.cellTimer = 0;
});
EM_JS(void, MinimizePage, (), { QuenmirePage.minimize(); });
EM_JS(void, DestroyPageWindow, (), { QuenmirePage.destroyWindow(); });
EM_JS(void, BeginPageDrag, (), { QuenmirePage.beginDrag(); });
EM_JS(void, SetPageBusy, (bool busy), { QuenmirePage.setPageBusy(busy); });
// clang-format on

void PaintMarked() {
    if (!IsEmpty(Invalid) && WindowExists && !WindowDestroyed) {
        PaintSurface surface{CanvasMain, Invalid};
        // Emptied before OnPaint, not after: an area marked during the painting then stays marked
        // for the next wait.
        Invalid = Rect{0, 0, 0, 0};
        OnPaint(&surface);
    }
    if (AboutInvalid) {
        AboutInvalid = false;
        PaintSurface surface{CanvasAbout, Rect{0, 0, 0x7FFF, 0x7FFF}};
        OnAboutPaint(&surface);
    }
}

// Closing the window: the layer's default handling of a close, which destroys it.
void DestroyMainWindow() {
    if (!WindowExists || WindowDestroyed) {
        return;
    }
    // Set before OnDestroy runs, so a close requested from inside it returns at the test above.
    WindowDestroyed = true;
    DestroyPageWindow();
    OnDestroy();
}

void TakeImportedResults() {
    ImportWaiting = false;
    // The file just put in place is the store from now on: the table shown is the file's.
    ReloadResults();
}

int32_t ModalDepth = 0;

// A reader's press of a skin button is a click at its middle: the same state machine acts.
void PressSkinButton(int32_t index) {
    if (index < 0 || index >= SkinButtonCount) {
        return;
    }
    const Rect& r = SkinButtons[index].Rect;
    Point middle{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    OnPointerPress(middle);
    OnPointerRelease(middle);
}

} // namespace

void PostWebEvent(int32_t kind, int32_t a) {
    PostPageEvent(kind, a);
}

WebEvent WaitForWebEvent() {
    PaintMarked();
    UpdateReaderView();
    WebEvent event{};
    WaitForPageEvent(&event.Kind);
    return event;
}

void DispatchMainWindowEvent(const WebEvent& event, bool modal) {
    Point p{event.A, event.B};
    switch (event.Kind) {
    case EventTimer:
        OnCellTimer();
        break;
    case EventCommand:
        OnCommand(static_cast<uint32_t>(event.A));
        break;
    case EventClose:
        DestroyMainWindow();
        break;
    case EventImported:
        ImportWaiting = true;
        if (!modal) {
            TakeImportedResults();
        }
        break;
    case EventMove:
        // Moves reach the window over its buttons and board, or anywhere while captured.
        if (!modal && (PointerCaptured || HitTest(p) == HitClient)) {
            OnPointerMove(p);
        }
        break;
    case EventPress:
        if (!modal) {
            if (HitTest(p) == HitCaption) {
                BeginPageDrag();
            } else {
                OnPointerPress(p);
            }
        }
        break;
    case EventRelease:
        if (!modal && PointerCaptured) {
            OnPointerRelease(p);
        }
        break;
    // Keys and a reader's presses reach the window only between its dialogs and menus, as
    // the pointer does.
    case EventKey:
        if (!modal && WindowExists && !WindowDestroyed) {
            OnKey(static_cast<GameKey>(event.A));
        }
        break;
    case EventReaderButton:
        if (!modal && !PointerCaptured && WindowExists && !WindowDestroyed) {
            PressSkinButton(event.A);
        }
        break;
    default:
        break;
    }
}

void EnterModal() {
    // Only the outermost loop tells the page: with one dialog inside another the depth goes 1, 2,
    // 1, 0, and the page turns busy at the first step and free at the last.
    if (ModalDepth++ == 0) {
        SetPageBusy(true);
    }
}

void LeaveModal() {
    if (--ModalDepth == 0) {
        SetPageBusy(false);
    }
}

int32_t RunModalLoop(int32_t token) {
    EnterModal();
    int32_t result = 0;
    for (;;) {
        WebEvent event = WaitForWebEvent();
        // QuitPosted is not tested in this loop: a quit posted while a dialog is open takes effect
        // when control is back in RunMessageLoop.
        if (event.Kind == EventDialogEnd && event.A == token) {
            result = event.B;
            break;
        }
        DispatchMainWindowEvent(event, true);
    }
    LeaveModal();
    return result;
}

void MarkAboutForPaint() {
    AboutInvalid = true;
}

void NoteWindowCreated() {
    WindowExists = true;
    WindowDestroyed = false;
}

void NotePointerCaptured(bool captured) {
    PointerCaptured = captured;
}

void RequestRepaint(const Rect* area) {
    Rect whole = WholeWindow();
    Rect r = area != nullptr ? *area : whole;
    r = Rect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, whole.Right),
             std::min(r.Bottom, whole.Bottom)};
    if (!IsEmpty(r)) {
        Invalid = Union(Invalid, r);
    }
}

// Paints the main window at once instead of at the next wait; a mark on the About control is left
// for PaintMarked.
void UpdateNow() {
    if (!IsEmpty(Invalid) && WindowExists && !WindowDestroyed) {
        PaintSurface surface{CanvasMain, Invalid};
        Invalid = Rect{0, 0, 0, 0};
        OnPaint(&surface);
    }
}

bool SetCellTimer(uint32_t firstTickMs) {
    StartPageTimer(firstTickMs);
    return true;
}

void KillCellTimer() {
    StopPageTimer();
}

int32_t RunMessageLoop() {
    while (!QuitPosted) {
        WebEvent event = WaitForWebEvent();
        // Done before the event is dispatched, so its handler already works with the imported
        // results.
        if (ImportWaiting) {
            TakeImportedResults();
        }
        DispatchMainWindowEvent(event, false);
    }
    QuitPosted = false;
    return QuitCode;
}

void PostQuit(int32_t code) {
    QuitPosted = true;
    QuitCode = code;
}

void MinimizeMainWindow() {
    MinimizePage();
}

void CloseMainWindow() {
    PostWebEvent(EventClose, 0);
}
