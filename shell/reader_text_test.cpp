// Tests of what a screen reader says: each kind of cell, the counters, the buttons.
#include "shell/reader_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "rules/game_state.h"

namespace {

// Starts from an all-zero Game, so Level is 0 and can serve as both the next free slot and the
// final count: two foxes fill slots 0 and 1 and leave Level at 2. The list must not be longer than
// the fox slots.
void SetUpFoxes(std::initializer_list<Fox> foxes) {
    std::memset(&Game, 0, sizeof Game);
    for (const Fox& fox : foxes) {
        Game.Foxes[Game.Level++] = fox;
    }
}

struct CellCase {
    const char* Name;
    BoardCell Cell; // at (4, 4)
    std::initializer_list<Fox> Foxes;
    const char* Text;
};

// The cells are written as count, frame, flags, recount: {2, 12, 0, 1} is a cell with count 2 at
// frame 12 that waits to be recounted. A fox is column, row, caught.
TEST(ReaderText, EachCellSaysWhatItShows) {
    const CellCase cases[] = {
        {"closed", {3, FrameClosed, 0, 0}, {}, "closed"},
        {"closed over a fox", {0, FrameClosed, 0, 0}, {{4, 4, 0}}, "closed"},
        {"a count, still opening", {3, 1, 0, 0}, {}, "3"},
        {"a count, settled", {0, FrameDone, 0, 0}, {}, "0"},
        {"a count running back to be recounted", {2, 12, 0, 1}, {}, "2"},
        {"opened by a wave", {0, FrameWaveRest, FlagWaveOpened, 0}, {}, "open"},
        {"a free fox a wave opened",
         {1, FrameWaveRest, FlagWaveOpened, 0},
         {{4, 4, 0}},
         "fox, 1 in sight"},
        {"a caught fox", {2, FrameDone, 0, 0}, {{4, 4, 1}, {1, 1, 0}}, "fox caught, 2 in sight"},
        {"one of two foxes caught",
         {1, FrameDone, FlagCaughtShown, 0},
         {{4, 4, 1}, {4, 4, 0}},
         "1 of 2 foxes caught, 1 in sight"},
        {"a fox beyond the slots in use is no fox", {5, FrameDone, 0, 0}, {}, "5"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpFoxes(c.Foxes);
        // Has to follow SetUpFoxes, which wipes the whole Game, the board included.
        Game.Board[4][4] = c.Cell;
        EXPECT_EQ(CellText(4, 4), c.Text);
    }
}

TEST(ReaderText, CellsOffTheBoardSayNothing) {
    SetUpFoxes({});
    // One step past each of the four edges, then the extremes of the type.
    for (auto [col, row] : {std::pair{-1, 0}, {0, -1}, {10, 0}, {0, 10}, {INT32_MAX, INT32_MIN}}) {
        EXPECT_EQ(CellText(col, row), "") << col << "," << row;
    }
}

TEST(ReaderText, TheCountersAreOneLineAndStopAtTheirBuffers) {
    SetUpFoxes({});
    // The counter texts are written directly and the numbers in Game stay 0, so the line can only
    // have come from the texts.
    FormatNumber(Game.MovesText, 4);
    FormatNumber(Game.FoxesLeftText, 7);
    EXPECT_EQ(CountersText(), "Moves 4, foxes 7");
    std::memset(Game.MovesText, '8', sizeof Game.MovesText); // no terminator
    EXPECT_EQ(CountersText(), "Moves " + std::string(20, '8') + ", foxes 7");
}

TEST(ReaderText, ButtonsAreNamedAsTheirFacesShowThem) {
    const char* const names[] = {"File", "Options", "Help", "Minimize", "Close"};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(SkinButtonName(i), names[i]);
    }
    // The two indices just outside the valid range.
    EXPECT_STREQ(SkinButtonName(-1), "");
    EXPECT_STREQ(SkinButtonName(5), "");
}

TEST(ReaderText, NotingSaysWhetherAnyTextChangedSinceTheLastNote) {
    SetUpFoxes({{2, 2, 0}});
    // Only sets the starting point. The remembered texts outlive a single test, so the result of
    // this call depends on what ran before and is not checked.
    NoteReaderTexts();
    EXPECT_FALSE(NoteReaderTexts());
    // Leaves the closed state, so the cell's text changes from "closed" to something else.
    Game.Board[6][1].Frame = 1;
    EXPECT_TRUE(NoteReaderTexts());
    Game.Board[6][1].Frame = 5; // the same text, a later picture
    EXPECT_FALSE(NoteReaderTexts());
    FormatNumber(Game.MovesText, 1);
    EXPECT_TRUE(NoteReaderTexts());
    // A change is reported once: the call before has already remembered the new counter.
    EXPECT_FALSE(NoteReaderTexts());
}

} // namespace
