// Shared pieces of the browser layer: the page's event queue, the paint surfaces, the loops.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The page's surfaces, as page.js numbers its canvases.
enum WebCanvas : int32_t { CanvasMain = 0, CanvasTop10 = 1, CanvasAbout = 2 };

// The platform's paint context: one canvas of the page, and the part of it being painted.
struct PaintSurface {
    WebCanvas Canvas;
    Rect Clip;
};

// Event kinds, as page.js numbers them.
enum WebEventKind : int32_t {
    EventTimer = 1,
    EventMove = 2,      // A x, B y: the pointer moved (window coordinates)
    EventPress = 3,     // A x, B y, C the button: a press on the window's shape
    EventRelease = 4,   // A x, B y: the release of a captured press
    EventDialogEnd = 5, // A the dialog's token, B its result
    EventAboutTick = 6, // A the showing
    EventCommand = 7,   // A the command id, posted after a menu closed
    EventClose = 8,
    EventAboutCommand = 10, // A 1 OK or 2 Cancel
    EventAboutPress = 11,
    EventImported = 12,     // a results file was put in place from the page
    EventKey = 13,          // A the GameKey: a key pressed in the main window
    EventReaderButton = 14, // A the skin button's index: a screen reader pressed it
};

struct WebEvent {
    int32_t Kind;
    int32_t A;
    int32_t B;
    int32_t C;
};

// Queues an event for whichever loop runs next.
void PostWebEvent(int32_t kind, int32_t a);

// Paints what is marked, then waits for the page's next event. Every loop waits here: the
// main loop and each modal one, so the game's C++ only ever waits in one place at a time.
WebEvent WaitForWebEvent();

// Handles an event of the main window that every loop passes on (the timer, posted
// commands, close and minimize); pointer input reaches the window only when modal is false.
void DispatchMainWindowEvent(const WebEvent& event, bool modal);

// Around every modal loop: while one runs, the page's own links are out of reach.
void EnterModal();
void LeaveModal();

// Runs a modal loop until the dialog of token ends; returns its result. While it runs the
// cell timer keeps ticking and the main window takes no pointer input.
int32_t RunModalLoop(int32_t token);

// Paints the marked part of the About control at the next wait.
void MarkAboutForPaint();
// The About box's own events, in the About dialog's loop (web_about.cpp).
bool HandleAboutEvent(const WebEvent& event);

// The screen reader's view of the main window (web_reader.cpp): the buttons' names once the
// window is made, then the cells' and counters' texts whenever they changed since last time.
void StartReaderView();
void UpdateReaderView();

// The main window's life and the pointer's capture, as web_window.cpp reports them.
void NoteWindowCreated();
void NotePointerCaptured(bool captured);
