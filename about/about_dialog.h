// The About box: its dialog, the fireworks control and the ticker that paces them.
#pragma once

#include <cstdint>

struct PaintSurface;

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
