// The About box's fireworks: an 8-bit palette picture of bursting sparks over the credits text.
#pragma once

#include <cstdint>

struct PaintSurface;

// Builds the canvas (AboutCanvas) for a control of width x height pixels. An old canvas is
// released first. A height below 2, a negative width or a side above 32767 (larger than any
// window) leaves the canvas empty, and so does any block that cannot be allocated.
void CreateFireCanvas(int32_t width, int32_t height);
// One step of the animation: launch, drop the dead, move, paint, cool and compose. Draws from
// GameRandom. Does nothing on an empty canvas.
void FireworksTick();
// Presents the picture through its palette; nothing for an empty canvas.
void PaintFireCanvas(PaintSurface* surface);
// Frees everything and leaves the canvas empty; nothing for an empty canvas.
void ReleaseFireCanvas();
