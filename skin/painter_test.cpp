// Tests of frame composition with sheets whose every pixel names its own sheet position.
#include "shell/show_changes.h"
#include "skin/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "results/results_file.h"
#include "rules/game_state.h"
#include "shell/keyboard.h"
#include "shell/main_window.h"
#include "skin/painter_internal.h"
#include "skin/skin_buttons.h"
#include "skin/skin_buttons_test_support.h"

namespace {

// A pixel of a test sheet is id << 20 | y << 10 | x: a wrong source shows up as a wrong
// sheet or position, never as a merely similar colour.
enum SheetId : uint32_t { SkinId = 1, CellId = 2, ButtonId = 3, DigitId = 4, FillerId = 5 };

uint32_t Code(uint32_t id, int32_t x, int32_t y) {
    return id << 20 | static_cast<uint32_t>(y) << 10 | static_cast<uint32_t>(x);
}

std::string Describe(uint32_t pixel) {
    static const char* const names[] = {"?", "skin", "cells", "buttons", "digits", "filler"};
    uint32_t id = pixel >> 20;
    return std::string(id < 6 ? names[id] : "?") + " (" + std::to_string(pixel & 0x3FF) + ", " +
           std::to_string((pixel >> 10) & 0x3FF) + ")";
}

void FillCoded(CoreImage* image, uint32_t id, int32_t width, int32_t height) {
    ASSERT_TRUE(CreateCoreImage(image, width, height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image->Pixels[y * width + x] = Code(id, x, y);
        }
    }
}

uint32_t BufferAt(int32_t x, int32_t y) {
    return BackBuffer.Pixels[y * BackBuffer.Width + x];
}

// Every pixel of area (window coordinates) of the back buffer against expected (x, y).
::testing::AssertionResult PixelsAre(Rect area,
                                     const std::function<uint32_t(int32_t, int32_t)>& expected) {
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
        for (int32_t x = area.Left; x < area.Right; ++x) {
            if (BufferAt(x, y) != expected(x, y)) {
                return ::testing::AssertionFailure()
                       << "at (" << x << ", " << y << ") found " << Describe(BufferAt(x, y))
                       << ", expected " << Describe(expected(x, y));
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The area at `to`, size w x h, shows sheet id from `from`.
::testing::AssertionResult ShowsSheet(Point to, int32_t w, int32_t h, uint32_t id, Point from) {
    return PixelsAre(Rect{to.X, to.Y, to.X + w, to.Y + h}, [&](int32_t x, int32_t y) {
        return Code(id, from.X + x - to.X, from.Y + y - to.Y);
    });
}

::testing::AssertionResult ShowsSkin(Rect area) {
    return PixelsAre(area, [](int32_t x, int32_t y) { return Code(SkinId, x, y); });
}

Point CellOrigin(int32_t col, int32_t row) {
    return Point{20 + 32 * col, 98 + 30 * row};
}

// The part of a cell's sprite that shows: a later cell covers its right column and bottom
// row, except on the board's last column and row; and a tile of the sheet's last column
// (x 364) or row (y 249) has no pixel to give for its own last column or row.
::testing::AssertionResult CellShows(int32_t col, int32_t row, Point tile) {
    int32_t w = col < 9 || tile.X == 364 ? 32 : 33;
    int32_t h = row < 9 || tile.Y == 249 ? 30 : 31;
    return ShowsSheet(CellOrigin(col, row), w, h, CellId, tile);
}

class Painter : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFake();
        FillCoded(&SkinBitmap, SkinId, 362, 427);
        FillCoded(&CellSheet, CellId, 396, 279);
        FillCoded(&ButtonSheet, ButtonId, 287, 66);
        FillCoded(&DigitSheet, DigitId, 100, 24);
        InitSpriteTable();
        ASSERT_TRUE(CreateBackBuffer());
        Game = GameState{};
        Game.Level = 0; // foxes are added one by one
        for (int32_t i = 0; i < SkinButtonCount; ++i) {
            SkinButtons[i] = SkinButton{SkinButtonRects[i], StateNormal};
        }
    }
    void TearDown() override {
        FreeBackBuffer();
        for (CoreImage* image : {&SkinBitmap, &CellSheet, &ButtonSheet, &DigitSheet}) {
            FreeCoreImage(image);
        }
        EXPECT_EQ(Fake.LiveBlocks, 0);
        ResetFake();
    }
    static void SetCell(int32_t col, int32_t row, uint8_t count, uint8_t frame, uint8_t flags = 0) {
        Game.Board[col][row] = BoardCell{count, frame, flags, 0};
    }
    static void AddFox(int32_t col, int32_t row, bool caught = false) {
        Game.Foxes[Game.Level++] = Fox{col, row, static_cast<uint8_t>(caught ? 1 : 0)};
    }
};

// Sheet positions of kind and frame, named by the tile they must pick.
struct SpriteCase {
    int32_t Kind;
    int32_t Frame;
    Point Tile;
};

// The cell sheet's tiles, read off its grid: the top-left corner of each of its 12 columns
// (cover, digits 0 to 9, fox) and 9 rows (full size down to the faintest).
constexpr int32_t SheetColumnX[12] = {1, 34, 67, 100, 133, 166, 199, 232, 265, 298, 331, 364};
constexpr int32_t SheetRowY[9] = {1, 32, 63, 94, 125, 156, 187, 218, 249};

// The tile a kind shows at a frame: the cover fading over frames 0 to 8, then the kind's
// picture from its faintest row at frame 9 to full size at frame 17.
Point TileOf(int32_t kind, int32_t frame) {
    if (frame <= 8) {
        return Point{SheetColumnX[0], SheetRowY[frame]};
    }
    return Point{SheetColumnX[kind + 1], SheetRowY[17 - frame]};
}

TEST_F(Painter, SpriteTablePicksTheCoverThenTheKindGrowing) {
    const SpriteCase cases[] = {
        {0, 0, {1, 1}},      {3, 0, {1, 1}},     {10, 0, {1, 1}},     {7, 1, {1, 32}},
        {10, 8, {1, 249}},   {3, 9, {133, 249}}, {3, 17, {133, 1}},   {0, 17, {34, 1}},
        {9, 17, {331, 1}},   {10, 17, {364, 1}}, {10, 16, {364, 32}}, {10, 9, {364, 249}},
        {5, 13, {199, 125}}, {0, 9, {34, 249}},
    };
    for (const SpriteCase& c : cases) {
        EXPECT_EQ(SpriteTable[c.Kind][c.Frame], c.Tile)
            << "kind " << c.Kind << " frame " << c.Frame;
    }
    for (int32_t kind = 0; kind <= SpriteKindFox; ++kind) {
        for (int32_t frame = 0; frame <= FrameDone; ++frame) {
            EXPECT_EQ(SpriteTable[kind][frame], TileOf(kind, frame))
                << "kind " << kind << " frame " << frame;
        }
    }
}

// One cell's state and the tile it must show.
struct CellCase {
    uint8_t Count;
    bool Fox;
    uint8_t Frame;
    Point Tile;
};

TEST_F(Painter, CellShowsTheTileOfItsKindAndFrame) {
    const CellCase cases[] = {
        {0, false, 0, {1, 1}},    {7, false, 0, {1, 1}},    {2, true, 0, {1, 1}},
        {4, false, 5, {1, 156}},  {1, true, 8, {1, 249}},   {3, false, 9, {133, 249}},
        {3, false, 17, {133, 1}}, {0, false, 17, {34, 1}},  {9, false, 12, {331, 156}},
        {2, true, 16, {364, 32}}, {2, true, 9, {364, 249}}, {5, false, 10, {199, 218}},
    };
    for (const CellCase& c : cases) {
        Game = GameState{};
        SetCell(4, 6, c.Count, c.Frame);
        if (c.Fox) {
            AddFox(4, 6);
        }
        ComposeFrame();
        EXPECT_TRUE(CellShows(4, 6, c.Tile))
            << "count " << int(c.Count) << (c.Fox ? " fox" : "") << " frame " << int(c.Frame);
    }
}

// A fox's cell and the small digits it must carry.
struct FoxDigitCase {
    const char* Name;
    uint8_t Frame;
    uint8_t Flags;
    int32_t FreeFoxes;   // foxes standing on the cell
    int32_t CaughtFoxes; // caught foxes standing on the cell
    bool Green;
    int32_t Red; // the red digit drawn, -1 for none
};

TEST_F(Painter, FoxCellsCarryTheirDigitsOnceSettled) {
    const FoxDigitCase cases[] = {
        {"settled", 17, 0, 1, 0, true, -1},
        {"settled, caught but not shown", 17, 0, 0, 1, true, -1},
        {"settled, one caught and shown", 17, FlagCaughtShown, 0, 1, true, 1},
        {"two caught on one cell", 17, FlagCaughtShown, 0, 2, true, 2},
        {"one of two caught", 17, FlagCaughtShown, 1, 1, true, 1},
        {"shown with none caught", 17, FlagCaughtShown, 1, 0, true, 0},
        {"still opening", 16, FlagCaughtShown, 0, 1, false, -1},
        {"just opened", 9, FlagCaughtShown, 0, 1, false, -1},
        {"closed", 0, FlagCaughtShown, 0, 1, false, -1},
    };
    const int32_t col = 3, row = 5;
    const uint8_t count = 6;
    for (const FoxDigitCase& c : cases) {
        Game = GameState{};
        SetCell(col, row, count, c.Frame, c.Flags);
        for (int32_t i = 0; i < c.FreeFoxes; ++i) {
            AddFox(col, row, false);
        }
        for (int32_t i = 0; i < c.CaughtFoxes; ++i) {
            AddFox(col, row, true);
        }
        ComposeFrame();
        Point at = CellOrigin(col, row);
        Point tile = SpriteTable[SpriteKindFox][c.Frame];
        EXPECT_TRUE(PixelsAre(Rect{at.X, at.Y, at.X + 32, at.Y + 30}, [&](int32_t x, int32_t y) {
            int32_t dx = x - at.X, dy = y - at.Y;
            if (c.Green && dx < 10 && dy < 12) {
                return Code(DigitId, 10 * count + dx, dy);
            }
            if (c.Red >= 0 && dx < 10 && dy >= 16 && dy < 28) {
                return Code(DigitId, 10 * c.Red + dx, 12 + dy - 16);
            }
            return Code(CellId, tile.X + dx, tile.Y + dy);
        })) << c.Name;
    }
}

TEST_F(Painter, FoxCellAtFullSizeShowsTheFoxWithTheGreenCountAndRedCatch) {
    SetCell(1, 2, 4, 17, FlagCaughtShown);
    AddFox(1, 2, true);
    ComposeFrame();
    Point at = CellOrigin(1, 2);
    EXPECT_TRUE(ShowsSheet(Point{at.X + 10, at.Y}, 22, 30, CellId, Point{364 + 10, 1}));
    EXPECT_TRUE(ShowsSheet(at, 10, 12, DigitId, Point{40, 0}));
    EXPECT_TRUE(ShowsSheet(Point{at.X, at.Y + 16}, 10, 12, DigitId, Point{10, 12}));
}

TEST_F(Painter, DigitsAreDrawnOnlyOnFoxCells) {
    SetCell(2, 2, 4, 17, FlagCaughtShown);
    AddFox(7, 7, true); // elsewhere, closed
    ComposeFrame();
    EXPECT_TRUE(CellShows(2, 2, Point{166, 1}));
    EXPECT_TRUE(CellShows(7, 7, Point{1, 1}));
}

TEST_F(Painter, LaterCellsOwnTheOverlapColumnByColumn) {
    // Four neighbours with four different tiles.
    SetCell(2, 3, 1, 17);
    SetCell(3, 3, 2, 17);
    SetCell(2, 4, 3, 17);
    SetCell(3, 4, 4, 17);
    ComposeFrame();
    Point a = CellOrigin(2, 3);
    // The upper-left cell's right column belongs to its right neighbour's left column, its
    // bottom row to its lower neighbour's top row, the shared corner to the diagonal one.
    EXPECT_TRUE(ShowsSheet(Point{a.X + 32, a.Y}, 1, 30, CellId, Point{100, 1}));
    EXPECT_TRUE(ShowsSheet(Point{a.X, a.Y + 30}, 32, 1, CellId, Point{133, 1}));
    EXPECT_EQ(Describe(BufferAt(a.X + 32, a.Y + 30)), Describe(Code(CellId, 166, 1)));
    EXPECT_TRUE(CellShows(2, 3, Point{67, 1}));
}

TEST_F(Painter, BusyBoardShowsEveryCellInItsPlace) {
    for (int32_t col = 0; col < 10; ++col) {
        for (int32_t row = 0; row < 10; ++row) {
            SetCell(col, row, static_cast<uint8_t>((col * 3 + row) % 10),
                    static_cast<uint8_t>((col * 7 + row * 5) % 18));
        }
    }
    const Point foxes[] = {{0, 0}, {4, 4}, {8, 1}, {2, 7}, {6, 3}, {1, 8}, {5, 5}, {3, 0}, {8, 8}};
    for (const Point& fox : foxes) {
        AddFox(fox.X, fox.Y);
        Game.Board[fox.X][fox.Y].Frame = 16; // no digits to mask the tile
    }
    ComposeFrame();
    for (int32_t col = 0; col < 10; ++col) {
        for (int32_t row = 0; row < 10; ++row) {
            const BoardCell& cell = Game.Board[col][row];
            int32_t kind = IsFoxAt(col, row) ? SpriteKindFox : cell.Count;
            ASSERT_TRUE(CellShows(col, row, TileOf(kind, cell.Frame)))
                << "cell " << col << "," << row;
        }
    }
    // Around the board the skin is untouched.
    EXPECT_TRUE(ShowsSkin(Rect{0, 92, 362, 98}));
    EXPECT_TRUE(ShowsSkin(Rect{0, 98, 20, 399}));
    EXPECT_TRUE(ShowsSkin(Rect{341, 98, 362, 399}));
    EXPECT_TRUE(ShowsSkin(Rect{0, 399, 362, 427}));
}

TEST_F(Painter, CornerCellsSitWhereTheBoardBeginsAndEnds) {
    SetCell(0, 0, 2, 17);
    SetCell(9, 9, 5, 17);
    ComposeFrame();
    EXPECT_TRUE(ShowsSheet(Point{20, 98}, 32, 30, CellId, Point{100, 1}));
    // Cell (9, 9) reaches x 340 and y 398, past the board's rectangle.
    EXPECT_TRUE(ShowsSheet(Point{308, 368}, 33, 31, CellId, Point{199, 1}));
    EXPECT_EQ(Describe(BufferAt(340, 398)), Describe(Code(CellId, 231, 31)));
    EXPECT_TRUE(ShowsSkin(Rect{341, 368, 342, 399}));
    EXPECT_TRUE(ShowsSkin(Rect{308, 399, 342, 400}));
}

// Tiles of the sheet's last column or row reach one pixel past it; that pixel is left
// undrawn, so what lay beneath shows there: the skin, or where the cell overlaps its upper
// or left neighbour, that neighbour's corner.
struct EdgeTileCase {
    int32_t Col, Row;
    uint8_t Count;
    bool Fox;
    uint8_t Frame;
    Point Tile;
    bool LastColumn, LastRow; // of the sheet
};

TEST_F(Painter, TilesAtTheSheetsEdgeNeverReadPastIt) {
    const EdgeTileCase cases[] = {
        {9, 9, 0, true, 9, {364, 249}, true, true},  // the fox's faintest size
        {9, 2, 0, true, 16, {364, 32}, true, false}, // the fox, right edge
        {9, 9, 3, false, 8, {1, 249}, false, true},  // the cover's last stage
        {9, 9, 9, false, 9, {331, 249}, false, true}, {0, 9, 2, false, 9, {100, 249}, false, true},
    };
    for (const EdgeTileCase& c : cases) {
        Game = GameState{};
        SetCell(c.Col, c.Row, c.Count, c.Frame);
        if (c.Fox) {
            AddFox(c.Col, c.Row);
        }
        ComposeFrame();
        Point at = CellOrigin(c.Col, c.Row);
        int32_t w = c.Col < 9 || c.LastColumn ? 32 : 33;
        int32_t h = c.Row < 9 || c.LastRow ? 30 : 31;
        EXPECT_TRUE(ShowsSheet(at, w, h, CellId, c.Tile)) << c.Col << "," << c.Row;
        int32_t top = c.Row > 0 ? at.Y + 1 : at.Y;         // below the upper neighbour's corner
        int32_t left = c.Col > 0 ? at.X + 1 : at.X;        // right of the left neighbour's corner
        int32_t right = c.Col < 9 ? at.X + 32 : at.X + 33; // the right neighbour comes later
        if (c.LastColumn) {
            EXPECT_TRUE(ShowsSkin(Rect{at.X + 32, top, at.X + 33, at.Y + h}));
            EXPECT_EQ(Describe(BufferAt(at.X + 32, at.Y)), Describe(Code(CellId, 33, 31)));
        }
        if (c.LastRow) {
            EXPECT_TRUE(ShowsSkin(Rect{left, at.Y + 30, right, at.Y + 31}));
        }
    }
}

// A skin button in one state and the face it must show.
struct ButtonCase {
    int32_t Button;
    int32_t State;
    Point Face;
    int32_t Width, Height;
    Point At;
};

TEST_F(Painter, ButtonsShowTheFaceOfTheirState) {
    const ButtonCase cases[] = {
        {ButtonFile, StateNormal, {0, 0}, 56, 21, {55, 70}},
        {ButtonFile, StateHover, {0, 22}, 56, 21, {55, 70}},
        {ButtonFile, StatePressed, {0, 44}, 56, 21, {55, 70}},
        {ButtonOptions, StateNormal, {56, 0}, 120, 21, {112, 70}},
        {ButtonOptions, StateHover, {56, 22}, 120, 21, {112, 70}},
        {ButtonOptions, StatePressed, {56, 44}, 120, 21, {112, 70}},
        {ButtonHelp, StateNormal, {176, 0}, 69, 21, {233, 70}},
        {ButtonHelp, StateHover, {176, 22}, 69, 21, {233, 70}},
        {ButtonHelp, StatePressed, {176, 44}, 69, 21, {233, 70}},
        {ButtonMinimize, StateNormal, {245, 0}, 20, 17, {304, 73}},
        {ButtonMinimize, StateHover, {245, 18}, 20, 17, {304, 73}},
        {ButtonMinimize, StatePressed, {245, 37}, 20, 17, {304, 73}},
        {ButtonClose, StateNormal, {266, 0}, 20, 17, {325, 73}},
        {ButtonClose, StateHover, {266, 18}, 20, 17, {325, 73}},
        {ButtonClose, StatePressed, {266, 37}, 20, 17, {325, 73}},
    };
    for (const ButtonCase& c : cases) {
        for (SkinButton& button : SkinButtons) {
            button.State = StateNormal;
        }
        SkinButtons[c.Button].State = c.State;
        ComposeFrame();
        EXPECT_TRUE(ShowsSheet(c.At, c.Width, c.Height, ButtonId, c.Face))
            << "button " << c.Button << " state " << c.State;
        // Nothing is drawn beyond the face.
        EXPECT_TRUE(
            ShowsSkin(Rect{c.At.X, c.At.Y + c.Height, c.At.X + c.Width, c.At.Y + c.Height + 1}));
    }
}

TEST_F(Painter, SkinShowsWhereNothingIsDrawnOnIt) {
    ComposeFrame();
    EXPECT_TRUE(ShowsSkin(Rect{0, 0, 362, 70}));
    EXPECT_TRUE(ShowsSkin(Rect{0, 70, 55, 98}));
    EXPECT_TRUE(ShowsSkin(Rect{324, 73, 325, 90})); // between Minimize and Close
    EXPECT_TRUE(ShowsSkin(Rect{345, 70, 362, 98}));
    // The counters are never part of the back buffer.
    EXPECT_TRUE(ShowsSkin(Rect{0, 399, 362, 427}));
}

// A sheet that did not load leaves its copies undone; the rest is drawn as usual.
struct MissingSheetCase {
    CoreImage* Sheet;
    uint32_t Id;
    int32_t Width, Height;
};

TEST_F(Painter, MissingSheetLeavesItsCopiesUndone) {
    const MissingSheetCase cases[] = {
        {&CellSheet, CellId, 396, 279},
        {&ButtonSheet, ButtonId, 287, 66},
        {&DigitSheet, DigitId, 100, 24},
    };
    for (const MissingSheetCase& c : cases) {
        FreeCoreImage(c.Sheet);
        Game = GameState{};
        SetCell(0, 0, 3, 17, FlagCaughtShown);
        AddFox(0, 0, true);
        SetCell(5, 5, 1, 17);
        SkinButtons[ButtonOptions].State = StateHover;
        ComposeFrame();
        Point at = CellOrigin(0, 0);
        if (c.Id == CellId) {
            EXPECT_TRUE(ShowsSkin(Rect{20 + 10, 98, 52, 128}));
            EXPECT_TRUE(ShowsSkin(Rect{180, 248, 212, 278}));
        } else {
            EXPECT_TRUE(CellShows(5, 5, Point{67, 1}));
        }
        if (c.Id == DigitId) {
            EXPECT_TRUE(ShowsSheet(at, 10, 30, CellId, Point{364, 1}));
        } else {
            EXPECT_TRUE(ShowsSheet(at, 10, 12, DigitId, Point{30, 0}));
            EXPECT_TRUE(ShowsSheet(Point{at.X, at.Y + 16}, 10, 12, DigitId, Point{10, 12}));
        }
        if (c.Id == ButtonId) {
            EXPECT_TRUE(ShowsSkin(Rect{55, 70, 345, 91}));
        } else {
            EXPECT_TRUE(ShowsSheet(Point{112, 70}, 120, 21, ButtonId, Point{56, 22}));
        }
        FillCoded(c.Sheet, c.Id, c.Width, c.Height);
    }
}

TEST_F(Painter, MissingSkinLeavesTheBufferBeneathAndDrawsTheRest) {
    FreeCoreImage(&SkinBitmap);
    for (int32_t i = 0; i < BackBuffer.Width * BackBuffer.Height; ++i) {
        BackBuffer.Pixels[i] = Code(FillerId, 0, 0);
    }
    SetCell(4, 4, 2, 17);
    ComposeFrame();
    EXPECT_EQ(BufferAt(0, 0), Code(FillerId, 0, 0));
    EXPECT_EQ(BufferAt(361, 426), Code(FillerId, 0, 0));
    EXPECT_TRUE(CellShows(4, 4, Point{100, 1}));
    EXPECT_TRUE(ShowsSheet(Point{55, 70}, 56, 21, ButtonId, Point{0, 0}));
}

// Sheets smaller than their layout: every copy is cut to what the sheet holds.
TEST_F(Painter, ShortSheetsAreCutNotOverread) {
    FreeCoreImage(&CellSheet);
    FreeCoreImage(&ButtonSheet);
    FreeCoreImage(&DigitSheet);
    FreeCoreImage(&SkinBitmap);
    FillCoded(&CellSheet, CellId, 20, 15);
    FillCoded(&ButtonSheet, ButtonId, 60, 30);
    FillCoded(&DigitSheet, DigitId, 15, 13);
    FillCoded(&SkinBitmap, SkinId, 100, 427);
    SetCell(0, 0, 0, 0);
    SetCell(1, 0, 0, 17, FlagCaughtShown);
    AddFox(1, 0, true);
    SkinButtons[ButtonFile].State = StatePressed;
    ComposeFrame();
    // Cell (0, 0) gets the cover's first 19 x 14 pixels only; the skin stays around them.
    EXPECT_TRUE(ShowsSheet(Point{20, 98}, 19, 14, CellId, Point{1, 1}));
    EXPECT_TRUE(ShowsSkin(Rect{39, 98, 52, 112}));
    EXPECT_TRUE(ShowsSkin(Rect{20, 112, 52, 128}));
    // The fox tile lies wholly outside this sheet: only the digits reach the cell. The
    // red 1 reaches only to x 15 and y 13 of the sheet: a 5 x 1 strip.
    Point at = CellOrigin(1, 0);
    EXPECT_TRUE(ShowsSheet(at, 10, 12, DigitId, Point{0, 0}));
    EXPECT_TRUE(ShowsSkin(Rect{at.X + 10, at.Y, at.X + 32, at.Y + 30}));
    EXPECT_TRUE(ShowsSheet(Point{at.X, at.Y + 16}, 5, 1, DigitId, Point{10, 12}));
    EXPECT_TRUE(ShowsSkin(Rect{at.X + 5, at.Y + 16, at.X + 10, at.Y + 17}));
    EXPECT_TRUE(ShowsSkin(Rect{at.X, at.Y + 17, at.X + 10, at.Y + 28}));
    // File pressed from (0, 44): beyond the 30 rows of this sheet, so nothing.
    EXPECT_TRUE(ShowsSkin(Rect{55, 70, 100, 91}));
    // The skin covers only its own 100 columns; the zero-filled buffer shows beyond.
    EXPECT_TRUE(ShowsSkin(Rect{0, 0, 100, 70}));
    EXPECT_TRUE(ShowsSkin(Rect{0, 0, 20, 427}));
    EXPECT_TRUE(PixelsAre(Rect{100, 0, 362, 70}, [](int32_t, int32_t) { return 0u; }));
    EXPECT_TRUE(PixelsAre(Rect{100, 70, 111, 91}, [](int32_t, int32_t) { return 0u; }));
}

// Values the rules never produce are drawn as nothing rather than read out of any table.
TEST_F(Painter, ImpossibleValuesDrawNothing) {
    SetCell(0, 0, 10, 17); // no tile for a count of 10
    SetCell(1, 0, 200, 9); // nor of 200
    SetCell(2, 0, 3, 18);  // no frame 18
    SetCell(3, 0, 3, 255);
    SetCell(5, 5, 12, 17, FlagCaughtShown);
    AddFox(5, 5, true); // a fox's cell with a count beyond the digits: no green digit
    SkinButtons[ButtonHelp].State = 3;
    SkinButtons[ButtonClose].State = -1;
    ComposeFrame();
    EXPECT_TRUE(ShowsSkin(Rect{20, 98, 52, 128}));
    EXPECT_TRUE(ShowsSkin(Rect{52, 98, 84, 128}));
    EXPECT_TRUE(ShowsSkin(Rect{84, 98, 116, 128}));
    EXPECT_TRUE(ShowsSkin(Rect{116, 98, 148, 128}));
    Point at = CellOrigin(5, 5);
    EXPECT_TRUE(ShowsSheet(at, 10, 12, CellId, Point{364, 1}));
    EXPECT_TRUE(ShowsSheet(Point{at.X, at.Y + 16}, 10, 12, DigitId, Point{10, 12}));
    EXPECT_TRUE(ShowsSkin(HelpButtonRect));
    EXPECT_TRUE(ShowsSkin(Rect{325, 73, 345, 90}));
    EXPECT_TRUE(ShowsSheet(Point{112, 70}, 120, 21, ButtonId, Point{56, 0}));
}

TEST_F(Painter, FoxesOffTheBoardOrBeyondTheSlotsAreIgnored) {
    AddFox(-1, 0, true);
    AddFox(10, 3, true);
    AddFox(2, 100, true);
    AddFox(INT32_MIN, INT32_MAX, true);
    SetCell(6, 6, 1, 17, FlagCaughtShown);
    Game.Foxes[8] = Fox{6, 6, 1};
    Game.Level = 1000; // only the nine slots are ever read
    ComposeFrame();
    Point at = CellOrigin(6, 6);
    EXPECT_TRUE(ShowsSheet(Point{at.X + 10, at.Y}, 22, 30, CellId, Point{374, 1}));
    EXPECT_TRUE(ShowsSheet(at, 10, 12, DigitId, Point{10, 0}));
    EXPECT_TRUE(ShowsSheet(Point{at.X, at.Y + 16}, 10, 12, DigitId, Point{10, 12}));
}

TEST_F(Painter, APaintPresentsTheBackBufferAsLastComposed) {
    ComposeFrame();
    SetCell(4, 4, 2, 17);
    PaintFrame(nullptr);
    EXPECT_EQ(Fake.Presents, 1);
    EXPECT_EQ(Fake.LastPresented.Pixels, BackBuffer.Pixels);
    EXPECT_EQ(Fake.LastPresented.Width, 362);
    EXPECT_EQ(Fake.LastPresented.Height, 427);
    EXPECT_TRUE(Fake.Texts.empty());
    // A paint composes nothing: the change shows once it has been composed and asked for.
    EXPECT_TRUE(CellShows(4, 4, Point{1, 1}));
    RepaintChangedCells();
    EXPECT_TRUE(CellShows(4, 4, Point{100, 1}));
}

TEST_F(Painter, OnlyCellsWhosePictureChangedAreComposedAndAskedFor) {
    AddFox(7, 2);
    SetCell(7, 2, 3, 17);
    ComposeFrame();
    Fake.Repaints.clear();
    SetCell(4, 4, 2, 17); // two cells of one column: one area
    SetCell(4, 5, 0, 3);
    SetCell(0, 0, 5, 0);                      // another count under the cover: the same picture
    SetCell(9, 9, 0, 0, FlagWaveOpened);      // a flag that shows nothing
    Game.Board[7][2].Flags = FlagCaughtShown; // the red digit appears on the fox's cell
    Game.Foxes[0].Caught = 1;
    RepaintChangedCells();
    const std::vector<Rect> asked = {{148, 218, 181, 279}, {244, 158, 277, 189}};
    std::vector<Rect> areas;
    for (const RepaintRequest& r : Fake.Repaints) {
        EXPECT_FALSE(r.Whole);
        areas.push_back(r.Area);
    }
    EXPECT_EQ(areas, asked);
    EXPECT_TRUE(CellShows(4, 4, Point{100, 1}));
    EXPECT_TRUE(ShowsSheet(Point{244, 158 + 16}, 10, 12, DigitId, Point{10, 12}));
    // Nothing more has changed, so nothing more is asked for.
    Fake.Repaints.clear();
    RepaintChangedCells();
    EXPECT_TRUE(Fake.Repaints.empty());
}

TEST_F(Painter, AnAreaIsComposedExactlyAsTheWholeFrameWouldShowIt) {
    AddFox(2, 3);
    SetCell(2, 3, 1, 17, FlagCaughtShown);
    SetCell(3, 3, 4, 12);
    SetCell(2, 4, 9, 17);
    SkinButtons[ButtonMinimize].State = StateHover;
    ComposeFrame();
    std::vector<uint32_t> whole(BackBuffer.Pixels, BackBuffer.Pixels + 362 * 427);
    // Areas that cut through cells, overlaps, digits and a face, over a cleared buffer.
    const Rect areas[] = {{84, 188, 117, 219}, {100, 200, 130, 250}, {0, 0, 362, 1},
                          {300, 70, 326, 92},  {116, 187, 117, 219}, {150, 150, 150, 200}};
    for (const Rect& area : areas) {
        SCOPED_TRACE(testing::Message()
                     << area.Left << "," << area.Top << "," << area.Right << "," << area.Bottom);
        std::fill(BackBuffer.Pixels, BackBuffer.Pixels + 362 * 427, FillerId << 20);
        ComposeArea(area);
        EXPECT_TRUE(PixelsAre(Rect{0, 0, 362, 427}, [&](int32_t x, int32_t y) {
            return PtInRect(area, Point{x, y}) ? whole[static_cast<size_t>(y * 362 + x)]
                                               : FillerId << 20;
        }));
    }
}

// The screen as a window system keeps it: each area asked for is copied from the back
// buffer when it is painted, and nothing else changes.
struct Screen {
    std::vector<uint32_t> Pixels = std::vector<uint32_t>(362 * 427, 0);
    void PaintAsked() {
        for (const RepaintRequest& r : Fake.Repaints) {
            Rect area = r.Whole ? Rect{0, 0, 362, 427} : r.Area;
            for (int32_t y = std::max(area.Top, 0); y < std::min(area.Bottom, 427); ++y) {
                for (int32_t x = std::max(area.Left, 0); x < std::min(area.Right, 362); ++x) {
                    Pixels[static_cast<size_t>(y * 362 + x)] = BufferAt(x, y);
                }
            }
        }
        Fake.Repaints.clear();
    }
};

// Where the screen differs from a whole composition of the state as it stands, or success;
// with outsideBoard, only the pixels outside the board's sprites count.
::testing::AssertionResult ScreenShowsTheWholeFrame(const Screen& screen,
                                                    bool outsideBoard = false) {
    std::vector<uint32_t> kept(BackBuffer.Pixels, BackBuffer.Pixels + 362 * 427);
    ComposeFrame();
    ::testing::AssertionResult result = PixelsAre(Rect{0, 0, 362, 427}, [&](int32_t x, int32_t y) {
        bool skip = outsideBoard && PtInRect(BoardSpritesRect, Point{x, y});
        return skip ? BufferAt(x, y) : screen.Pixels[static_cast<size_t>(y * 362 + x)];
    });
    std::copy(kept.begin(), kept.end(), BackBuffer.Pixels); // the test changes nothing
    return result;
}

TEST_F(Painter, TheScreenShowsTheWholeFrameAfterEveryStepOfAGame) {
    // Presses and releases on cells, buttons and the skin, pointer moves and timer ticks,
    // with the window shown only what is asked for.
    const Point places[] = {{100, 200}, {336, 396}, {20, 98},  {60, 80},  {150, 80},
                            {250, 80},  {310, 80},  {330, 80}, {5, 5},    {200, 410},
                            {180, 250}, {51, 127},  {52, 128}, {300, 120}};
    ResultsPath.clear();
    Game.Level = 9;
    Fake.Now = 12345;
    DealNewGame();
    Screen screen;
    screen.PaintAsked();
    ASSERT_TRUE(ScreenShowsTheWholeFrame(screen));
    uint32_t random = 7;
    auto next = [&random](uint32_t bound) {
        random = random * 1103515245u + 12345u;
        return (random >> 16) % bound;
    };
    bool probed = false;
    for (int32_t step = 0; step < 600; ++step) {
        Fake.Pointer = places[next(sizeof places / sizeof places[0])];
        uint32_t action = next(4);
        switch (action) {
        case 0:
            OnPointerMove(Fake.Pointer);
            break;
        case 1:
            OnPointerPress(Fake.Pointer);
            break;
        case 2:
            OnPointerRelease(Fake.Pointer);
            break;
        default:
            OnCellTimer();
            break;
        }
        screen.PaintAsked();
        // A probe shows on the board with the next tick, which moves its cells on; until then
        // only its counters change on screen.
        probed = action == 2 || (probed && action != 3);
        ASSERT_TRUE(ScreenShowsTheWholeFrame(screen, probed)) << "step " << step;
    }
    EXPECT_GT(Game.MoveCount, 0);
}

// The cursor's four rings, outermost first, around its cell's whole sprite.
constexpr uint32_t CursorRings[4] = {0x000000, 0xFFD400, 0xFFD400, 0x000000};

// The ring of the sprite at (sx, sy) within a 33 x 31 sprite, or -1 inside the rings.
int32_t RingAt(int32_t sx, int32_t sy) {
    int32_t ring = std::min({sx, sy, 32 - sx, 30 - sy});
    return ring < 4 ? ring : -1;
}

TEST_F(Painter, TheCursorFramesItsCellUnderTheSmallDigitsAndOnlyOnceShown) {
    AddFox(3, 5, true);
    SetCell(3, 5, 6, 17, FlagCaughtShown);
    SetCell(4, 5, 2, 12);
    ComposeFrame();
    std::vector<uint32_t> without(BackBuffer.Pixels, BackBuffer.Pixels + 362 * 427);
    Game.Cursor = BoardCursor{3, 5, 0};
    ComposeFrame();
    EXPECT_TRUE(std::equal(without.begin(), without.end(), BackBuffer.Pixels))
        << "a hidden cursor changed the frame";

    const Point cells[] = {{3, 5}, {4, 5}, {0, 0}, {9, 9}};
    for (Point cell : cells) {
        SCOPED_TRACE(testing::Message() << cell.X << "," << cell.Y);
        Game.Cursor = BoardCursor{cell.X, cell.Y, 1};
        ComposeFrame();
        Point at = CellOrigin(cell.X, cell.Y);
        bool fox = cell.X == 3 && cell.Y == 5;
        EXPECT_TRUE(PixelsAre(Rect{0, 0, 362, 427}, [&](int32_t x, int32_t y) {
            int32_t sx = x - at.X, sy = y - at.Y;
            bool inSprite = sx >= 0 && sx < 33 && sy >= 0 && sy < 31;
            bool digit = fox && sx < 10 && (sy < 12 || (sy >= 16 && sy < 28));
            if (!inSprite || RingAt(sx, sy) < 0 || digit) {
                return without[static_cast<size_t>(y * 362 + x)];
            }
            return CursorRings[RingAt(sx, sy)];
        }));
    }
}

TEST_F(Painter, ACursorRecordOffTheBoardDrawsNothing) {
    ComposeFrame();
    std::vector<uint32_t> without(BackBuffer.Pixels, BackBuffer.Pixels + 362 * 427);
    for (BoardCursor cursor : {BoardCursor{-1, 0, 1}, BoardCursor{10, 3, 1}, BoardCursor{2, 10, 1},
                               BoardCursor{0, INT32_MIN, 1}}) {
        Game.Cursor = cursor;
        ComposeFrame();
        EXPECT_TRUE(std::equal(without.begin(), without.end(), BackBuffer.Pixels));
    }
}

TEST_F(Painter, AnAreaThroughTheCursorIsComposedAsTheWholeFrameShowsIt) {
    SetCell(2, 3, 4, 17);
    SetCell(3, 3, 1, 12);
    Game.Cursor = BoardCursor{2, 3, 1};
    ComposeFrame();
    std::vector<uint32_t> whole(BackBuffer.Pixels, BackBuffer.Pixels + 362 * 427);
    // The cell at (84, 188): areas that take only one side of its rings, a corner, a single
    // pixel, the neighbour it overlaps, and none of it.
    const Rect areas[] = {{84, 188, 117, 219},  {84, 188, 85, 219}, {116, 190, 130, 200},
                          {90, 218, 100, 240},  {80, 180, 87, 191}, {100, 200, 101, 201},
                          {116, 188, 149, 219}, {0, 0, 50, 50},     {88, 192, 110, 214}};
    for (const Rect& area : areas) {
        SCOPED_TRACE(testing::Message()
                     << area.Left << "," << area.Top << "," << area.Right << "," << area.Bottom);
        std::fill(BackBuffer.Pixels, BackBuffer.Pixels + 362 * 427, FillerId << 20);
        ComposeArea(area);
        EXPECT_TRUE(PixelsAre(Rect{0, 0, 362, 427}, [&](int32_t x, int32_t y) {
            return PtInRect(area, Point{x, y}) ? whole[static_cast<size_t>(y * 362 + x)]
                                               : FillerId << 20;
        }));
    }
}

TEST_F(Painter, TheScreenShowsTheWholeFrameAfterEveryKeyAndClick) {
    // Keys that move the cursor and probe, mixed with clicks on the board that hide it and
    // timer ticks, with the window shown only what is asked for.
    const GameKey keys[] = {KeyLeft, KeyRight,  KeyUp,       KeyDown, KeyHome,
                            KeyEnd,  KeyPageUp, KeyPageDown, KeyProbe};
    const Point places[] = {{100, 200}, {336, 396}, {20, 98}, {180, 250}, {5, 5}};
    ResultsPath.clear();
    Game.Level = 9;
    Fake.Now = 999;
    DealNewGame();
    Screen screen;
    screen.PaintAsked();
    uint32_t random = 11;
    auto next = [&random](uint32_t bound) {
        random = random * 1103515245u + 12345u;
        return (random >> 16) % bound;
    };
    bool probed = false;
    bool shown = false;
    for (int32_t step = 0; step < 800; ++step) {
        uint32_t action = next(4);
        GameState before = Game;
        if (action == 0) {
            Point p = places[next(sizeof places / sizeof places[0])];
            Fake.Pointer = p;
            OnPointerPress(p);
            OnPointerRelease(p);
        } else if (action == 1) {
            OnCellTimer();
        } else {
            OnKey(keys[next(sizeof keys / sizeof keys[0])]);
        }
        shown = shown || Game.Cursor.Shown != 0;
        screen.PaintAsked();
        // A probe shows on the board with the next tick; until then only its counters do.
        bool probedNow = std::memcmp(before.Board, Game.Board, sizeof Game.Board) != 0;
        probed = action != 1 && (probed || probedNow);
        ASSERT_TRUE(ScreenShowsTheWholeFrame(screen, probed)) << "step " << step;
    }
    EXPECT_TRUE(shown);
    EXPECT_GT(Game.MoveCount, 0);
}

TEST_F(Painter, WithoutBackBufferOnlyTheCountersAppear) {
    FreeBackBuffer();
    FreeBackBuffer(); // a second free is harmless
    ComposeFrame();
    PaintFrame(nullptr);
    std::strcpy(Game.MovesText, "12");
    std::strcpy(Game.FoxesLeftText, "3");
    PaintCounters(nullptr);
    EXPECT_EQ(Fake.Presents, 0);
    ASSERT_EQ(Fake.Texts.size(), 2u);
    EXPECT_EQ(Fake.Texts[0].Text, "12");
    EXPECT_EQ(Fake.Texts[1].Text, "3");
}

// What PaintCounters must ask of the platform for each counter.
struct CounterCase {
    Rect Box;
    uint32_t Flags;
};

TEST_F(Painter, CountersAreWhiteOnOpaqueBlackInTheGameFont) {
    std::strcpy(Game.MovesText, "107");
    std::strcpy(Game.FoxesLeftText, "9");
    PaintCounters(nullptr);
    const CounterCase cases[] = {
        {{155, 408, 200, 422}, TextExternalLeading},
        {{250, 408, 280, 422}, 0},
    };
    const char* const texts[] = {"107", "9"};
    ASSERT_EQ(Fake.Texts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TextDraw& draw = Fake.Texts[i];
        EXPECT_EQ(draw.Box, cases[i].Box);
        EXPECT_EQ(draw.Text, texts[i]);
        EXPECT_EQ(draw.Style.Font, GameFont);
        EXPECT_EQ(draw.Style.Flags, cases[i].Flags);
        EXPECT_TRUE(draw.Style.Opaque);
        EXPECT_FALSE(draw.Style.DefaultColours);
        EXPECT_EQ(draw.Style.TextColour, 0xFFFFFFu);
        EXPECT_EQ(draw.Style.BackColour, 0x000000u);
    }
}

TEST_F(Painter, UnterminatedCounterTextStopsAtItsBuffer) {
    std::memset(Game.MovesText, '7', sizeof Game.MovesText);
    std::memset(Game.FoxesLeftText, '1', sizeof Game.FoxesLeftText);
    PaintCounters(nullptr);
    ASSERT_EQ(Fake.Texts.size(), 2u);
    EXPECT_EQ(Fake.Texts[0].Text, std::string(20, '7'));
    EXPECT_EQ(Fake.Texts[1].Text, std::string(20, '1'));
}

TEST_F(Painter, BackBufferIsRemadeWithoutLeakingAndCanFail) {
    EXPECT_EQ(BackBuffer.Width, 362);
    EXPECT_EQ(BackBuffer.Height, 427);
    int64_t blocks = Fake.LiveBlocks;
    ASSERT_TRUE(CreateBackBuffer());
    EXPECT_EQ(Fake.LiveBlocks, blocks);
    EXPECT_EQ(BackBuffer.Pixels[0], 0u);
    Fake.AllocationsLeft = 0;
    EXPECT_FALSE(CreateBackBuffer());
    EXPECT_EQ(BackBuffer.Pixels, nullptr);
    EXPECT_EQ(Fake.LiveBlocks, blocks - 1);
    PaintFrame(nullptr);
    EXPECT_EQ(Fake.Presents, 0);
}

} // namespace
