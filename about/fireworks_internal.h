// The fireworks' canvas, bursts and steps: what about/fireworks.cpp and its tests share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "about/fireworks.h"

// Lengths of a spark are in sixteenths of a pixel; y counts upward from the bottom row.
struct Spark {
    int32_t X;
    int32_t Y;    // the spark is above the bottom edge while Y > 0
    int32_t VX;   // per tick, subtracted from X
    int32_t VY;   // per tick, subtracted from Y: negative rises
    int32_t Size; // edge of the spark's square: 16, 32, ... 144
};

struct Burst {
    bool Alive;         // cleared by the move after which no spark is above the bottom edge
    int32_t SparkCount; // 10..89
    Spark* Sparks;      // SparkCount records, owned
};
static_assert(sizeof(Burst::Alive) == 1);

constexpr int32_t FirePaletteSize = 256;

constexpr int32_t BurstSlots = 8;
constexpr int32_t MaxLiveBursts = 7;
constexpr uint8_t SparkHeat = 254; // what a spark paints; the top entry is kept for the text
constexpr uint8_t TextHeat = 255;
// The largest client width or height a canvas is built for. Beyond it no window exists, and
// keeping below it keeps every size, position and byte count far inside 32 bits.
constexpr int32_t MaxCanvasSide = 32767;

// The picture: Height rows of Width bytes with no gap, row 0 at the bottom. The canvas is
// empty (every field 0) until CreateFireCanvas and again after ReleaseFireCanvas.
struct FireCanvas {
    int32_t Width;     // the control's width rounded up to the next multiple of 8 above it
    int32_t Height;    // the control's height
    uint8_t* Heat;     // the fireworks, palette indices 0..254, owned
    uint8_t* Mask;     // 255 where a text pixel is lit, 0 elsewhere; the top row stays 0, owned
    uint8_t* Output;   // Heat OR Mask: the picture shown, owned
    uint32_t* Palette; // FirePaletteSize colours, 0x00RRGGBB, owned
    Burst* Bursts[BurstSlots]; // the live bursts in launch order, owned
    int32_t BurstCount;        // slots in use, 0..7
};

extern FireCanvas AboutCanvas;

// The steps of a tick, each on AboutCanvas.
void BuildTextMask();
void BuildFirePalette();
void LaunchBurst();
void RemoveBurst(int32_t slot);
void MoveBurst(Burst* burst);
void PaintBurst(Burst* burst);
void FillSquare(int32_t column, int32_t row, int32_t side);
void CoolAndCompose();
// +1 for a draw of 0, -1 for a draw of 1.
int32_t RandomSign();
