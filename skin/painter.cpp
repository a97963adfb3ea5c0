// Frame composition: opaque, clipped copies from the sheets into the back buffer.
#include "skin/painter.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "rules/game_state.h"
#include "shell/skin_buttons.h"

CoreImage SkinBitmap{0, 0, nullptr};
CoreImage CellSheet{0, 0, nullptr};
CoreImage ButtonSheet{0, 0, nullptr};
CoreImage DigitSheet{0, 0, nullptr};
CoreImage BackBuffer{0, 0, nullptr};

Point SpriteTable[SpriteKindCount][SpriteFrameCount];

namespace {

// The face rows of the three wide buttons and of the two small ones, by ButtonState.
constexpr int32_t ButtonStateCount = 3;
constexpr int32_t WideFaceRows[ButtonStateCount] = {0, 22, 44};
constexpr int32_t SmallFaceRows[ButtonStateCount] = {0, 18, 37};
// The sheet's x of the Minimize and Close faces.
constexpr int32_t SmallFaceX[2] = {245, 266};
constexpr int32_t WideButtonCount = 3;

// The highest count a cell can show: one digit.
constexpr int32_t MaxCount = 9;

// The last frame of the cover; later frames show the cell's kind growing.
constexpr int32_t LastCoverFrame = 8;

constexpr uint32_t CounterTextColour = 0xFFFFFF;
constexpr uint32_t CounterBackColour = 0x000000;

bool HasPixels(const CoreImage& image) {
    return image.Pixels != nullptr && image.Width > 0 && image.Height > 0;
}

// Rows of a width known when compiling: the tiles, digits and small faces, which make up
// most of the copies of a frame, then copy with a few vector moves instead of a call each.
template <int32_t Width>
void CopyRows(uint32_t* out, int64_t outStride, const uint32_t* in, int64_t inStride,
              int64_t rows) {
    for (int64_t row = 0; row < rows; ++row) {
        std::memcpy(out, in, Width * sizeof(uint32_t));
        in += inStride;
        out += outStride;
    }
}

// Copies size pixels from source at from to dest at to, covering what lies beneath. The
// area is cut to both pictures, so nothing outside either is read or written: where a
// tile reaches past its sheet (the sheet's last column and row of tiles reach one pixel
// beyond it), that part of the destination is left as it was, undrawn.
void CopyArea(CoreImage& dest, Point to, const CoreImage& source, Point from, Size size) {
    if (!HasPixels(dest) || !HasPixels(source)) {
        return;
    }
    // 64-bit so that no combination of 32-bit positions and sizes can overflow.
    int64_t sx = from.X, sy = from.Y, dx = to.X, dy = to.Y;
    int64_t w = size.Width, h = size.Height;
    int64_t cutLeft = std::max<int64_t>({0, -sx, -dx});
    int64_t cutTop = std::max<int64_t>({0, -sy, -dy});
    sx += cutLeft, dx += cutLeft, w -= cutLeft;
    sy += cutTop, dy += cutTop, h -= cutTop;
    w = std::min<int64_t>({w, source.Width - sx, dest.Width - dx});
    h = std::min<int64_t>({h, source.Height - sy, dest.Height - dy});
    if (w <= 0 || h <= 0) {
        return;
    }
    const uint32_t* in = source.Pixels + sy * source.Width + sx;
    uint32_t* out = dest.Pixels + dy * dest.Width + dx;
    size_t rowBytes = static_cast<size_t>(w) * sizeof(uint32_t);
    if (w == source.Width && w == dest.Width) {
        std::memcpy(out, in, rowBytes * static_cast<size_t>(h)); // whole rows: one block
        return;
    }
    switch (w) {
    case CellSpriteWidth:
        return CopyRows<CellSpriteWidth>(out, dest.Width, in, source.Width, h);
    case DigitWidth:
        return CopyRows<DigitWidth>(out, dest.Width, in, source.Width, h);
    case SmallFaceWidth:
        return CopyRows<SmallFaceWidth>(out, dest.Width, in, source.Width, h);
    default:
        for (int64_t row = 0; row < h; ++row) {
            std::memcpy(out, in, rowBytes);
            in += source.Width;
            out += dest.Width;
        }
    }
}

Point CellOrigin(int32_t col, int32_t row) {
    return Point{BoardRect.Left + CellPitchX * col, BoardRect.Top + CellPitchY * row};
}

// Column by column, each column top to bottom: every cell is drawn after its left and
// upper neighbours, so the later cell owns the pixel where two sprites overlap.
void DrawCells() {
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            const BoardCell& cell = Game.Board[col][row];
            bool fox = IsFoxAt(col, row);
            int32_t kind = fox ? SpriteKindFox : cell.Count;
            if ((!fox && cell.Count > MaxCount) || cell.Frame >= SpriteFrameCount) {
                continue; // no tile shows such a cell: the skin stays
            }
            CopyArea(BackBuffer, CellOrigin(col, row), CellSheet, SpriteTable[kind][cell.Frame],
                     Size{CellSpriteWidth, CellSpriteHeight});
        }
    }
}

// The settled cell under a fox, or null when the fox's cell is off the board or still
// animating; only settled fox cells carry small digits.
const BoardCell* SettledFoxCell(const Fox& fox) {
    if (fox.Col < 0 || fox.Col >= BoardColumns || fox.Row < 0 || fox.Row >= BoardRows) {
        return nullptr;
    }
    const BoardCell& cell = Game.Board[fox.Col][fox.Row];
    return cell.Frame == FrameDone ? &cell : nullptr;
}

void DrawDigit(Point at, int32_t digit, int32_t sheetRow) {
    if (digit < 0 || digit > MaxCount) {
        return;
    }
    CopyArea(BackBuffer, at, DigitSheet, Point{DigitWidth * digit, sheetRow},
             Size{DigitWidth, DigitHeight});
}

// In slot order: first every green count, then every red catch count. Two foxes on one
// cell simply draw that cell's digits twice.
void DrawFoxDigits() {
    int32_t slots = FoxSlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        const Fox& fox = Game.Foxes[slot];
        if (const BoardCell* cell = SettledFoxCell(fox)) {
            DrawDigit(CellOrigin(fox.Col, fox.Row), cell->Count, GreenDigitRow);
        }
    }
    for (int32_t slot = 0; slot < slots; ++slot) {
        const Fox& fox = Game.Foxes[slot];
        const BoardCell* cell = SettledFoxCell(fox);
        if (cell != nullptr && (cell->Flags & FlagCaughtShown) != 0) {
            Point at = CellOrigin(fox.Col, fox.Row);
            at.Y += RedDigitDrop;
            DrawDigit(at, CaughtFoxesAt(fox.Col, fox.Row), RedDigitRow);
        }
    }
}

bool KnownState(int32_t state) {
    return state >= 0 && state < ButtonStateCount;
}

// The wide faces lie side by side in the sheet, each as wide as its button; the small
// faces sit at fixed columns after them.
void DrawButtonFaces() {
    int32_t sourceX = 0;
    for (int32_t i = 0; i < WideButtonCount; ++i) {
        const SkinButton& button = SkinButtons[i];
        const Rect& r = button.Rect;
        if (KnownState(button.State)) {
            CopyArea(BackBuffer, Point{r.Left, r.Top}, ButtonSheet,
                     Point{sourceX, WideFaceRows[button.State]}, Size{RectWidth(r), RectHeight(r)});
        }
        sourceX += RectWidth(r);
    }
    for (int32_t i = WideButtonCount; i < SkinButtonCount; ++i) {
        const SkinButton& button = SkinButtons[i];
        if (KnownState(button.State)) {
            CopyArea(BackBuffer, Point{button.Rect.Left, button.Rect.Top}, ButtonSheet,
                     Point{SmallFaceX[i - WideButtonCount], SmallFaceRows[button.State]},
                     Size{SmallFaceWidth, SmallFaceHeight});
        }
    }
}

// Draws a counter text, stopping at its buffer's end even if the terminator is missing.
template <size_t N>
void DrawCounter(PaintSurface* surface, const Rect& box, const char (&text)[N], uint32_t flags) {
    char shown[N + 1];
    size_t length = strnlen(text, N);
    std::memcpy(shown, text, length);
    shown[length] = '\0';
    TextStyle style{GameFont, flags, true, false, CounterTextColour, CounterBackColour};
    DrawTextIn(surface, box, shown, style);
}

} // namespace

void InitSpriteTable() {
    for (int32_t kind = 0; kind < SpriteKindCount; ++kind) {
        for (int32_t frame = 0; frame < SpriteFrameCount; ++frame) {
            bool cover = frame <= LastCoverFrame;
            int32_t column = cover ? 0 : kind + 1;
            int32_t row = cover ? frame : FrameDone - frame;
            SpriteTable[kind][frame] =
                Point{CellTileStrideX * column + 1, CellTileStrideY * row + 1};
        }
    }
}

bool CreateBackBuffer() {
    FreeBackBuffer();
    return CreateCoreImage(&BackBuffer, WindowSize.Width, WindowSize.Height);
}

void FreeBackBuffer() {
    FreeCoreImage(&BackBuffer);
}

void ComposeFrame() {
    if (!HasPixels(BackBuffer)) {
        return;
    }
    CopyArea(BackBuffer, Point{0, 0}, SkinBitmap, Point{0, 0}, WindowSize);
    DrawCells();
    DrawFoxDigits();
    DrawButtonFaces();
}

void PaintFrame(PaintSurface* surface) {
    if (!HasPixels(BackBuffer)) {
        return; // no back buffer: the window shows only what PaintCounters draws
    }
    ComposeFrame();
    PresentImage(surface, BackBuffer);
}

void PaintCounters(PaintSurface* surface) {
    DrawCounter(surface, MovesDrawRect, Game.MovesText, TextExternalLeading);
    DrawCounter(surface, FoxesLeftRect, Game.FoxesLeftText, TextLeft);
}
