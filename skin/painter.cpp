// Frame composition: opaque, clipped copies from the sheets into the back buffer.
#include "skin/painter.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "rules/game_state.h"
#include "skin/painter_internal.h"
#include "skin/skin_buttons.h"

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

// The keyboard's cursor: a yellow band between two black lines around its cell's sprite,
// which stands out on the green cover, the light open cells and the fox alike.
constexpr int32_t CursorRingCount = 4;
constexpr uint32_t CursorRingColours[CursorRingCount] = {0x000000, 0xFFD400, 0xFFD400, 0x000000};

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

// Copies size pixels from source at from to dest at to, covering what lies beneath, but
// only where the destination lies inside clip. The area is also cut to both pictures, so
// nothing outside either is read or written: where a tile reaches past its sheet (the
// sheet's last column and row of tiles reach one pixel beyond it), that part of the
// destination is left as it was, undrawn.
void CopyArea(CoreImage& dest, Point to, const CoreImage& source, Point from, Size size,
              const Rect& clip) {
    if (!HasPixels(dest) || !HasPixels(source)) {
        return;
    }
    // 64-bit so that no combination of 32-bit positions and sizes can overflow.
    int64_t sx = from.X, sy = from.Y, dx = to.X, dy = to.Y;
    int64_t w = size.Width, h = size.Height;
    int64_t cutLeft = std::max<int64_t>({0, -sx, -dx, int64_t{clip.Left} - dx});
    int64_t cutTop = std::max<int64_t>({0, -sy, -dy, int64_t{clip.Top} - dy});
    sx += cutLeft, dx += cutLeft, w -= cutLeft;
    sy += cutTop, dy += cutTop, h -= cutTop;
    w = std::min<int64_t>({w, source.Width - sx, dest.Width - dx, int64_t{clip.Right} - dx});
    h = std::min<int64_t>({h, source.Height - sy, dest.Height - dy, int64_t{clip.Bottom} - dy});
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

bool Overlaps(const Rect& a, const Rect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.Left <= inner.Left && inner.Right <= outer.Right && outer.Top <= inner.Top &&
           inner.Bottom <= outer.Bottom;
}

// The picture kind of a cell, or -1 when no tile shows such a cell (the skin stays).
int32_t CellKind(int32_t col, int32_t row) {
    const BoardCell& cell = Game.Board[col][row];
    bool fox = IsFoxAt(col, row);
    if ((!fox && cell.Count > MaxCount) || cell.Frame >= SpriteFrameCount) {
        return -1;
    }
    return fox ? SpriteKindFox : cell.Count;
}

// Column by column, each column top to bottom: every cell is drawn after its left and
// upper neighbours, so the later cell owns the pixel where two sprites overlap.
void DrawCells(const Rect& clip) {
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            int32_t kind = CellKind(col, row);
            if (kind >= 0 && Overlaps(CellSpriteRect(col, row), clip)) {
                CopyArea(BackBuffer, CellOrigin(col, row), CellSheet,
                         SpriteTable[kind][Game.Board[col][row].Frame],
                         Size{CellSpriteWidth, CellSpriteHeight}, clip);
            }
        }
    }
}

// Fills area with colour where it lies inside clip and the back buffer.
void FillArea(const Rect& area, uint32_t colour, const Rect& clip) {
    int32_t left = std::max({area.Left, clip.Left, 0});
    int32_t top = std::max({area.Top, clip.Top, 0});
    int32_t right = std::min({area.Right, clip.Right, BackBuffer.Width});
    int32_t bottom = std::min({area.Bottom, clip.Bottom, BackBuffer.Height});
    if (left >= right) {
        return;
    }
    for (int32_t y = top; y < bottom; ++y) {
        std::fill(BackBuffer.Pixels + y * BackBuffer.Width + left,
                  BackBuffer.Pixels + y * BackBuffer.Width + right, colour);
    }
}

bool CursorShownOn(int32_t col, int32_t row) {
    return Game.Cursor.Shown != 0 && Game.Cursor.Col == col && Game.Cursor.Row == row;
}

// Over the cells and under the small digits, which keep their counts readable.
void DrawCursor(const Rect& clip) {
    const BoardCursor& cursor = Game.Cursor;
    if (cursor.Shown == 0 || cursor.Col < 0 || cursor.Col >= BoardColumns || cursor.Row < 0 ||
        cursor.Row >= BoardRows) {
        return;
    }
    Rect ring = CellSpriteRect(cursor.Col, cursor.Row);
    if (!Overlaps(ring, clip)) {
        return;
    }
    for (uint32_t colour : CursorRingColours) {
        FillArea(Rect{ring.Left, ring.Top, ring.Right, ring.Top + 1}, colour, clip);
        FillArea(Rect{ring.Left, ring.Bottom - 1, ring.Right, ring.Bottom}, colour, clip);
        FillArea(Rect{ring.Left, ring.Top, ring.Left + 1, ring.Bottom}, colour, clip);
        FillArea(Rect{ring.Right - 1, ring.Top, ring.Right, ring.Bottom}, colour, clip);
        ring = Rect{ring.Left + 1, ring.Top + 1, ring.Right - 1, ring.Bottom - 1};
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

bool ShowsDigit(int32_t digit) {
    return digit >= 0 && digit <= MaxCount;
}

void DrawDigit(Point at, int32_t digit, int32_t sheetRow, const Rect& clip) {
    if (!ShowsDigit(digit)) {
        return;
    }
    CopyArea(BackBuffer, at, DigitSheet, Point{DigitWidth * digit, sheetRow},
             Size{DigitWidth, DigitHeight}, clip);
}

// In slot order: first every green count, then every red catch count. Two foxes on one
// cell simply draw that cell's digits twice.
void DrawFoxDigits(const Rect& clip) {
    int32_t slots = FoxSlotsInUse();
    for (int32_t slot = 0; slot < slots; ++slot) {
        const Fox& fox = Game.Foxes[slot];
        if (const BoardCell* cell = SettledFoxCell(fox)) {
            DrawDigit(CellOrigin(fox.Col, fox.Row), cell->Count, GreenDigitRow, clip);
        }
    }
    for (int32_t slot = 0; slot < slots; ++slot) {
        const Fox& fox = Game.Foxes[slot];
        const BoardCell* cell = SettledFoxCell(fox);
        if (cell != nullptr && (cell->Flags & FlagCaughtShown) != 0) {
            Point at = CellOrigin(fox.Col, fox.Row);
            at.Y += RedDigitDrop;
            DrawDigit(at, CaughtFoxesAt(fox.Col, fox.Row), RedDigitRow, clip);
        }
    }
}

bool KnownState(int32_t state) {
    return state >= 0 && state < ButtonStateCount;
}

// The wide faces lie side by side in the sheet, each as wide as its button; the small
// faces sit at fixed columns after them.
void DrawButtonFaces(const Rect& clip) {
    int32_t sourceX = 0;
    for (int32_t i = 0; i < WideButtonCount; ++i) {
        const SkinButton& button = SkinButtons[i];
        const Rect& r = button.Rect;
        if (KnownState(button.State)) {
            CopyArea(BackBuffer, Point{r.Left, r.Top}, ButtonSheet,
                     Point{sourceX, WideFaceRows[button.State]}, Size{RectWidth(r), RectHeight(r)},
                     clip);
        }
        sourceX += RectWidth(r);
    }
    for (int32_t i = WideButtonCount; i < SkinButtonCount; ++i) {
        const SkinButton& button = SkinButtons[i];
        if (KnownState(button.State)) {
            CopyArea(BackBuffer, Point{button.Rect.Left, button.Rect.Top}, ButtonSheet,
                     Point{SmallFaceX[i - WideButtonCount], SmallFaceRows[button.State]},
                     Size{SmallFaceWidth, SmallFaceHeight}, clip);
        }
    }
}

// What a cell shows: its tile (by kind and frame) and the small digits over it. Equal
// pictures are equal pixels.
struct CellPicture {
    bool Known;    // false: nothing is known of what the back buffer shows there
    int32_t Kind;  // -1: no tile
    int32_t Frame; // with Kind, the tile
    int32_t Green; // -1: none
    int32_t Red;   // -1: none
    bool Cursor;   // the keyboard's cursor is drawn on it
};

bool operator==(const CellPicture& a, const CellPicture& b) {
    return a.Known == b.Known && a.Kind == b.Kind && (a.Kind < 0 || a.Frame == b.Frame) &&
           a.Green == b.Green && a.Red == b.Red && a.Cursor == b.Cursor;
}

CellPicture PictureOf(int32_t col, int32_t row) {
    const BoardCell& cell = Game.Board[col][row];
    CellPicture picture{true, CellKind(col, row), cell.Frame, -1, -1, CursorShownOn(col, row)};
    if (picture.Kind >= 0 && cell.Frame <= LastCoverFrame) {
        picture.Kind = 0; // every cell looks alike under its cover
    }
    if (IsFoxAt(col, row) && cell.Frame == FrameDone) {
        picture.Green = ShowsDigit(cell.Count) ? cell.Count : -1;
        int32_t caught = CaughtFoxesAt(col, row);
        if ((cell.Flags & FlagCaughtShown) != 0 && ShowsDigit(caught)) {
            picture.Red = caught;
        }
    }
    return picture;
}

// Each cell's picture as last composed into the back buffer, and so asked for on screen.
CellPicture ComposedCells[BoardColumns][BoardRows];

bool CellChanged(int32_t col, int32_t row) {
    return !(PictureOf(col, row) == ComposedCells[col][row]);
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

Rect CellSpriteRect(int32_t col, int32_t row) {
    Point at = CellOrigin(col, row);
    return Rect{at.X, at.Y, at.X + CellSpriteWidth, at.Y + CellSpriteHeight};
}

Rect ButtonFaceRect(int32_t index) {
    const Rect& r = SkinButtons[index].Rect;
    if (index < WideButtonCount) {
        return r;
    }
    return Rect{r.Left, r.Top, r.Left + SmallFaceWidth, r.Top + SmallFaceHeight};
}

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

void ComposeArea(const Rect& area) {
    if (HasPixels(BackBuffer)) {
        CopyArea(BackBuffer, Point{area.Left, area.Top}, SkinBitmap, Point{area.Left, area.Top},
                 Size{RectWidth(area), RectHeight(area)}, area);
        DrawCells(area);
        DrawCursor(area);
        DrawFoxDigits(area);
        DrawButtonFaces(area);
    }
    // Kept without a back buffer too, so that what is asked for stays exactly what changed.
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            if (Contains(area, CellSpriteRect(col, row))) {
                ComposedCells[col][row] = PictureOf(col, row);
            }
        }
    }
}

void ComposeFrame() {
    ComposeArea(Rect{0, 0, WindowSize.Width, WindowSize.Height});
}

void RepaintArea(const Rect* area) {
    if (area == nullptr) {
        ComposeFrame();
    } else {
        ComposeArea(*area);
    }
    RequestRepaint(area);
}

void RepaintChangedCells() {
    for (int32_t col = 0; col < BoardColumns; ++col) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            if (!CellChanged(col, row)) {
                continue;
            }
            // A run of changed cells down one column is one area.
            int32_t last = row;
            while (last + 1 < BoardRows && CellChanged(col, last + 1)) {
                ++last;
            }
            Rect run = CellSpriteRect(col, row);
            run.Bottom = CellSpriteRect(col, last).Bottom;
            RepaintArea(&run);
            row = last;
        }
    }
}

void PaintFrame(PaintSurface* surface) {
    if (!HasPixels(BackBuffer)) {
        return; // no back buffer: the window shows only what PaintCounters draws
    }
    PresentImage(surface, BackBuffer);
}

void PaintCounters(PaintSurface* surface) {
    DrawCounter(surface, MovesDrawRect, Game.MovesText, TextExternalLeading);
    DrawCounter(surface, FoxesLeftRect, Game.FoxesLeftText, TextLeft);
}
