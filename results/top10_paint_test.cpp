// Tests of the Top 10 table's cells and painting against the recording fake.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/fake/fake_platform.h"
#include "results/results_file.h"
#include "results/results_file_internal.h"
#include "results/top10.h"
#include "results/top10_paint_internal.h"
#include "rules/game_state.h"

namespace {

// Restates the flags PaintTop10 uses, because the constant in top10_paint.cpp is local to that
// file. A deliberate change there has to be repeated here.
constexpr uint32_t TableFlags = TextSingleLine | TextVCenter | TextEndEllipsis | TextNoPrefix;

// What one rank of the table draws: rank, name, moves; then two edges.
constexpr int32_t TextsPerRow = 3;
// The name cell's edge comes first, then the moves cell's; the edge checks below index by that
// order.
constexpr int32_t EdgesPerRow = 2;

// Paints the table into the recording fake and checks the texts and edges it collected, so the
// tests can pass a null surface. FillTop10RowRects has to run before any painting, since
// PaintTop10 only reads the cells and would otherwise find them all zero.
class Top10PaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFake();
        std::memset(&Game, 0, sizeof Game);
        Game.Level = 9;
        ResetResults();
        FillTop10RowRects();
    }

    // Neither argument is checked, so level must have a table and rank must be 1..10.
    static ResultEntry& Row(int32_t level, int32_t rank) {
        return ResultsTable.Rows[level - LowestLevel][rank - 1];
    }

    // Copies no terminator: the cleared field supplies it, so name must be shorter than the field.
    static void SetName(ResultEntry& row, const char* name) {
        std::memset(row.Name, 0, sizeof row.Name);
        std::memcpy(row.Name, name, std::strlen(name));
    }

    // Counts from the first text recorded, so it holds only for a single painting since the last
    // ResetFake. The name of rank 10 is text 9 * 3 + 1 = 28; at() throws if too few texts were
    // drawn.
    static const TextDraw& RowText(int32_t rank, int32_t which) {
        return Fake.Texts.at(static_cast<size_t>((rank - 1) * TextsPerRow + which));
    }
};

TEST_F(Top10PaintTest, RowCellsStepBy23FromTen) {
    for (int32_t i = 0; i < 10; ++i) {
        int32_t y = 10 + 23 * i;
        EXPECT_EQ(Top10RowRects[i].Name, (Rect{10, y, 240, y + 20})) << "row " << i;
        EXPECT_EQ(Top10RowRects[i].Moves, (Rect{250, y, 300, y + 20})) << "row " << i;
    }
}

TEST_F(Top10PaintTest, EmptyTableShowsRanksNoNameAndHundredInTheirBoxes) {
    PaintTop10(nullptr);
    // Ten rows of three texts plus the label and the level make 32. Both counts are asserted
    // because the edges and the last two texts are indexed unchecked below.
    ASSERT_EQ(Fake.Texts.size(), static_cast<size_t>(10 * TextsPerRow + 2));
    ASSERT_EQ(Fake.Edges.size(), static_cast<size_t>(10 * EdgesPerRow));
    for (int32_t rank = 1; rank <= 10; ++rank) {
        SCOPED_TRACE("rank " + std::to_string(rank));
        int32_t y = 10 + 23 * (rank - 1);
        const TextDraw& number = RowText(rank, 0);
        const TextDraw& name = RowText(rank, 1);
        const TextDraw& moves = RowText(rank, 2);
        EXPECT_EQ(number.Text, std::to_string(rank) + ".");
        // The name cell 10..240 loses 6 on each side and moves down by 2.
        EXPECT_EQ(number.Box, (Rect{16, y + 2, 234, y + 22}));
        EXPECT_EQ(name.Text, "NoName");
        // Measured from the rank's box 16..234: 18 off each side gives 34..216, and 26 for rank 10
        // gives 42..208.
        EXPECT_EQ(name.Box,
                  rank == 10 ? (Rect{42, y + 2, 208, y + 22}) : (Rect{34, y + 2, 216, y + 22}));
        EXPECT_EQ(moves.Text, "100");
        // Growing by 2 at top and bottom and then dropping by 2 leaves the top at y and puts the
        // bottom at y + 24.
        EXPECT_EQ(moves.Box, (Rect{256, y, 294, y + 24}));
        // The edges go round the cells themselves, not the text boxes.
        EXPECT_EQ(Fake.Edges[static_cast<size_t>((rank - 1) * EdgesPerRow)],
                  (Rect{10, y, 240, y + 20}));
        EXPECT_EQ(Fake.Edges[static_cast<size_t>((rank - 1) * EdgesPerRow + 1)],
                  (Rect{250, y, 300, y + 20}));
    }
    const TextDraw& fox = Fake.Texts[30];
    const TextDraw& level = Fake.Texts[31];
    EXPECT_EQ(fox.Text, "Fox:");
    EXPECT_EQ(fox.Box, (Rect{10, 250, 50, 275}));
    EXPECT_EQ(level.Text, "9");
    EXPECT_EQ(level.Box, (Rect{55, 250, 90, 275}));
}

TEST_F(Top10PaintTest, EveryTextIsOneLiteralLineInGameFontWithDefaultColours) {
    PaintTop10(nullptr);
    for (size_t i = 0; i < Fake.Texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i) + " \"" + Fake.Texts[i].Text + "\"");
        const TextStyle& style = Fake.Texts[i].Style;
        bool isMoves = i < 30 && i % TextsPerRow == 2;
        EXPECT_EQ(style.Flags, TableFlags | (isMoves ? TextRight : TextLeft));
        EXPECT_EQ(style.Font, GameFont);
        EXPECT_FALSE(style.Opaque);
        EXPECT_TRUE(style.DefaultColours);
    }
}

TEST_F(Top10PaintTest, ShowsTheTableOfTheCurrentLevel) {
    struct Case {
        int32_t Level;
        const char* Name;
        int32_t Moves;
    };
    const Case cases[] = {{4, "Ann", 12}, {6, "Bo & Cy", 33}, {9, "Zed", 99}};
    // All three tables are filled before any painting, so a painting that picked the wrong level
    // would show another case's name.
    for (const Case& c : cases) {
        SetName(Row(c.Level, 1), c.Name);
        Row(c.Level, 1).Moves = c.Moves;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        // Drops the previous level's texts, so that the indexes start from zero again.
        ResetFake();
        Game.Level = c.Level;
        PaintTop10(nullptr);
        ASSERT_EQ(Fake.Texts.size(), static_cast<size_t>(32));
        EXPECT_EQ(RowText(1, 1).Text, c.Name); // "&" is handed over as it is
        EXPECT_EQ(RowText(1, 2).Text, std::to_string(c.Moves));
        EXPECT_EQ(RowText(2, 1).Text, "NoName");
        EXPECT_EQ(Fake.Texts[31].Text, std::to_string(c.Level));
    }
}

TEST_F(Top10PaintTest, RowsFromAFileAreShownAsTheyStand) {
    struct Case {
        int32_t Rank;
        std::string Name;
        int32_t Moves;
    };
    const Case cases[] = {
        {1, "\xc3\x89lodie", 7},       // any bytes, passed on as they stand
        {2, "Ren\xe9", 8},             // a Windows-1252 name, for the layer to decode
        {3, std::string(64, 'x'), -5}, // a long name and moves no game can make
        {10, "Last", 2147483647},
    };
    for (const Case& c : cases) {
        SetName(Row(9, c.Rank), c.Name.c_str());
        Row(9, c.Rank).Moves = c.Moves;
    }
    PaintTop10(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.Rank));
        EXPECT_EQ(RowText(c.Rank, 1).Text, c.Name);
        EXPECT_EQ(RowText(c.Rank, 2).Text, std::to_string(c.Moves));
    }
}

TEST_F(Top10PaintTest, NameThatFillsItsWholeFieldIsReadNoFurther) {
    ResultEntry& row = Row(9, 4);
    std::memset(row.Name, 'n', sizeof row.Name); // no terminator in the field
    row.Moves = 0x41414141;                      // would read as "AAAA" if the name ran on
    PaintTop10(nullptr);
    // Comparing with exactly the field's size catches a name cut short as well as one that runs
    // on.
    EXPECT_EQ(RowText(4, 1).Text, std::string(sizeof row.Name, 'n'));
}

TEST_F(Top10PaintTest, LevelWithoutATableDrawsOnlyTheLabel) {
    // CurrentTable returns null for level 0, which skips the rows and their edges. The label and
    // the level are drawn regardless, and so become texts 0 and 1 instead of 30 and 31.
    Game.Level = 0;
    PaintTop10(nullptr);
    ASSERT_EQ(Fake.Texts.size(), static_cast<size_t>(2));
    EXPECT_TRUE(Fake.Edges.empty());
    EXPECT_EQ(Fake.Texts[0].Text, "Fox:");
    EXPECT_EQ(Fake.Texts[1].Text, "0");
}

} // namespace
