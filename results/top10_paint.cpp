// The Top 10 table: its row cells and its painting over the platform's text and edges.
#include "results/top10.h"
#include "results/top10_paint_internal.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "results/results_file.h"
#include "rules/game_state.h"

Top10Row Top10RowRects[10];

namespace {

constexpr int32_t RowTop = 10;
constexpr int32_t RowPitch = 23;
constexpr int32_t RowHeight = 20;
constexpr Rect NameCell{10, 0, 240, RowHeight}; // at the row's top
constexpr Rect MovesCell{250, 0, 300, RowHeight};
constexpr Rect FoxLabelBox{10, 250, 50, 275};
constexpr Rect LevelBox{55, 250, 90, 275};

constexpr int32_t TextInset = 6;      // from a cell to its text box, left and right
constexpr int32_t TextDrop = 2;       // the text boxes sit 2 pixels below their cells
constexpr int32_t NameInset = 18;     // from the rank's box to the name's, left and right
constexpr int32_t LastNameInset = 26; // the same for rank 10, whose "10." is wider
constexpr int32_t MovesGrowth = 2;    // the moves' box grows at the top and the bottom

// One line, centred vertically, cut with an ellipsis, drawn literally, default colours.
constexpr uint32_t TableTextFlags = TextSingleLine | TextVCenter | TextEndEllipsis | TextNoPrefix;

Rect Inflate(Rect r, int32_t dx, int32_t dy) {
    return Rect{r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

Rect Offset(Rect r, int32_t dx, int32_t dy) {
    return Rect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

void DrawTableText(PaintSurface* surface, const Rect& box, const char* text, uint32_t align) {
    TextStyle style{GameFont, TableTextFlags | align, false, true, 0, 0};
    DrawTextIn(surface, box, text, style);
}

void DrawNumber(PaintSurface* surface, const Rect& box, const char* format, int32_t value,
                uint32_t align) {
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    DrawTableText(surface, box, text, align);
}

void PaintRow(PaintSurface* surface, int32_t rank, const Top10Row& cells, const ResultEntry& row) {
    Rect box = Offset(Inflate(cells.Name, -TextInset, 0), 0, TextDrop);
    DrawNumber(surface, box, "%i.", rank, TextLeft);

    // A row read from a file need not end within its field; EntryName never reads past it.
    std::string name(EntryName(row));
    int32_t inset = rank == ResultRowCount ? LastNameInset : NameInset;
    DrawTableText(surface, Inflate(box, -inset, 0), name.empty() ? "NoName" : name.c_str(),
                  TextLeft);

    Rect moves = Offset(Inflate(cells.Moves, -TextInset, MovesGrowth), 0, TextDrop);
    DrawNumber(surface, moves, "%i", row.Moves, TextRight);

    DrawRaisedInnerEdge(surface, cells.Name);
    DrawRaisedInnerEdge(surface, cells.Moves);
}

} // namespace

void FillTop10RowRects() {
    for (int32_t i = 0; i < ResultRowCount; ++i) {
        int32_t y = RowTop + RowPitch * i;
        Top10RowRects[i] = Top10Row{Offset(NameCell, 0, y), Offset(MovesCell, 0, y)};
    }
}

void PaintTop10(PaintSurface* surface) {
    const ResultEntry* table = CurrentTable();
    if (table != nullptr) {
        for (int32_t rank = 1; rank <= ResultRowCount; ++rank) {
            PaintRow(surface, rank, Top10RowRects[rank - 1], table[rank - 1]);
        }
    }
    DrawTableText(surface, FoxLabelBox, "Fox:", TextLeft);
    DrawNumber(surface, LevelBox, "%i", Game.Level, TextLeft);
}
