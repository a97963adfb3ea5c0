// Tests of the main window: placement and shape, hit test, skin-button states, probes, ticks.
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell_test_support.h"
#include "skin/core_image.h"
#include "skin/painter_internal.h"
#include "skin/window_shape.h"
#include "skin/window_shape_internal.h"

namespace {

using MainWindowTest = ShellTest;

// --- Creating the window -----------------------------------------------------------------

struct PlacementCase {
    // The primary screen's size. The window keeps the skin's 362 x 427 whatever this is.
    Size Screen;
    // Where the window's top left corner must land. It goes negative when the screen is smaller
    // than the skin, as no clamp to the screen is expected.
    Point Expected;
};

// Screen and window are halved separately and then subtracted, so the order of the divisions
// shows: for a height of 768 the top is 768 / 2 - 427 / 2 = 384 - 213 = 171, while (768 - 427) / 2
// would give 170. For 1025 x 769 both halves round down to those of 1024 x 768, hence the same
// corner.
TEST_F(MainWindowTest, CentresTheSkinSizedWindowOnThePrimaryScreen) {
    const PlacementCase cases[] = {
        {{1024, 768}, {331, 171}}, {{1280, 1024}, {459, 299}},
        {{1025, 769}, {331, 171}},                           // halves are integer divisions
        {{800, 600}, {219, 87}},   {{300, 400}, {-31, -13}}, // a screen smaller than the skin
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Screen.Width << "x" << c.Screen.Height);
        // Ends the fixture's current state and starts a fresh one for each case. The order matches
        // the framework, which has already called SetUp before the body and calls TearDown after
        // it, so the calls stay paired.
        TearDown();
        SetUp();
        OpenWindow(c.Screen);
        EXPECT_TRUE(Fake.WindowCreated);
        EXPECT_EQ(Fake.PlacedAt, c.Expected);
        EXPECT_EQ(Fake.PlacedSize.Width, 362);
        EXPECT_EQ(Fake.PlacedSize.Height, 427);
        EXPECT_EQ(WindowPos, c.Expected);
        EXPECT_TRUE(Fake.WindowShown);
        EXPECT_EQ(Fake.UpdateNowCalls, 1);
        ASSERT_NE(BackBuffer.Pixels, nullptr);
        EXPECT_EQ(BackBuffer.Width, 362);
        EXPECT_EQ(BackBuffer.Height, 427);
    }
}

TEST_F(MainWindowTest, CreatesTheWindowWithItsClassAndTitle) {
    OpenWindow();
    EXPECT_EQ(Fake.WindowClassName, "Quenmire Tolvar :)");
    EXPECT_EQ(Fake.WindowTitle, "Quenmire");
}

TEST_F(MainWindowTest, WithoutTheSkinTheWindowIsShownEmptyAtTheOrigin) {
    // The steps are taken one by one here because the skin, bitmap 0, has to be gone after the
    // bitmaps are provided and before LoadResources picks them up.
    ProvideBitmaps();
    FreeCoreImage(&Fake.Bitmaps[0]);
    LoadResources();
    CreateMainWindow();
    EXPECT_TRUE(Fake.WindowCreated);
    EXPECT_TRUE(Fake.WindowShown);
    EXPECT_EQ(WindowPos, (Point{0, 0}));
    EXPECT_EQ(Fake.PlacedSize.Width, 0);
    EXPECT_EQ(Fake.PlacedSize.Height, 0);
    EXPECT_FALSE(Fake.WindowShaped);
    EXPECT_EQ(BackBuffer.Pixels, nullptr);
}

// Each row of non-key pixels becomes its own rectangle, one pixel high with right and bottom
// exclusive: the 5 x 3 block at (5, 10) gives three rectangles, and equal rows are not merged. The
// single pixel in the last corner, (361, 426), proves that the scan reaches the final column and
// row.
TEST_F(MainWindowTest, ShapesTheWindowFromTheSkinsNonKeyPixels) {
    ProvideBitmaps();
    CoreImage& skin = Fake.Bitmaps[0];
    for (int32_t y = 10; y < 13; ++y) {
        for (int32_t x = 5; x < 10; ++x) {
            skin.Pixels[y * skin.Width + x] = 0x123456;
        }
    }
    // Black is an ordinary colour here and must count as part of the shape. The row is stepped by
    // the bitmap's own width, not by WindowSize.Width, as the skin bitmap need not be just as wide
    // as the window.
    skin.Pixels[(WindowSize.Height - 1) * skin.Width + WindowSize.Width - 1] = 0x000000;
    LoadResources();
    CreateMainWindow();
    const std::vector<Rect> expected = {
        {5, 10, 10, 11}, {5, 11, 10, 12}, {5, 12, 10, 13}, {361, 426, 362, 427}};
    EXPECT_TRUE(Fake.WindowShaped);
    EXPECT_EQ(Fake.WindowShape, expected);
}

TEST_F(MainWindowTest, ASkinAllOfTheKeyColourShapesTheWindowToNothing) {
    OpenWindow();
    // An empty shape is still a shape that was set. Checking the flag as well as the list tells
    // this case from the one where no shape was given at all.
    EXPECT_TRUE(Fake.WindowShaped);
    EXPECT_TRUE(Fake.WindowShape.empty());
}

TEST_F(MainWindowTest, AWindowWithoutItsShapeIsStillPlacedAndBuffered) {
    // The runs' first block is refused: no shape, and the window keeps its rectangle.
    Fake.RefusedBlockSize = ShapeRunsStep * sizeof(Rect);
    OpenWindow();
    EXPECT_FALSE(Fake.WindowShaped);
    // The same corner as in the 1024 x 768 placement case, so a refused shape does not disturb the
    // centring.
    EXPECT_EQ(Fake.PlacedAt, (Point{331, 171}));
    EXPECT_NE(BackBuffer.Pixels, nullptr);
    EXPECT_TRUE(Fake.WindowShown);
}

// --- Hit test ------------------------------------------------------------------------------

struct HitCase {
    // In window coordinates, so negative values lie left of or above the window.
    Point At;
    HitArea Expected;
};

// The cases sit on both sides of each edge, as an off-by-one there would turn a click into a drag.
// The buttons count by their rectangles and not by their wider faces: (343, 80) lies on Close's
// painted face, which runs to x = 344, and is still caption.
TEST_F(MainWindowTest, ButtonsAndBoardAreClientAndTheRestIsCaption) {
    const HitCase cases[] = {
        {{336, 396}, HitClient},  // the board's last pixel
        {{20, 98}, HitClient},    // the board's first pixel
        {{337, 200}, HitCaption}, // just right of the board
        {{100, 397}, HitCaption}, // just below the board
        {{19, 200}, HitCaption},  {{100, 97}, HitCaption}, {{55, 70}, HitClient}, // File's corner
        {{111, 80}, HitCaption},                          // between File and Options
        {{112, 80}, HitClient},   {{301, 90}, HitClient}, // Help's last pixel
        {{303, 80}, HitCaption},                          // between Help and Minimize
        {{342, 89}, HitClient},                           // Close's last pixel
        {{343, 80}, HitCaption},  {{0, 0}, HitCaption},    {{-5, -5}, HitCaption},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.At.X << ", " << c.At.Y << ")");
        EXPECT_EQ(HitTest(c.At), c.Expected);
    }
}

// --- The skin buttons' states --------------------------------------------------------------

enum StepKind { Move, Press, Release, Tick };
// One event of a scenario. For a Tick, At is where the pointer stands when the timer fires, since
// a tick carries no point of its own.
struct Step {
    StepKind Kind;
    Point At;
};

// One-letter names keep a scenario's five expected states on one line.
constexpr int32_t N = StateNormal;
constexpr int32_t H = StateHover;
constexpr int32_t P = StatePressed;

// A sequence of events on a newly opened window and everything it may have caused. The counts and
// calls are checked even when zero or empty, so a command that runs by mistake fails the scenario.
struct ButtonScenario {
    const char* Name;
    std::vector<Step> Steps;
    // The states after the last step, in the order File, Options, Help, Minimize, Close: {N, H, N,
    // N, N} means that only Options is hovered.
    int32_t States[SkinButtonCount];
    size_t MenusOpened;
    int32_t OptionsOpened;
    std::vector<std::string> WindowCalls;
};

// The rules behind the table: leaving a button does not change it at once, only a tick that finds
// the pointer outside resets it, and a release runs a command only on a button still pressed. So
// press, leave, tick, return ends in hover and the release does nothing, while the same path
// without the tick still opens the menu. After a click the button is normal, not hovered, although
// the pointer is still over it.
const ButtonScenario ButtonScenarios[] = {
    {"press File, release over Options: nothing runs",
     {{Press, InFile}, {Move, InOptions}, {Release, InOptions}},
     {N, H, N, N, N},
     0,
     0,
     {}},
    {"press File, leave for a tick, come back, release: nothing runs",
     {{Press, InFile}, {Move, OnBoard}, {Tick, OnBoard}, {Move, InFile}, {Release, InFile}},
     {H, N, N, N, N},
     0,
     0,
     {}},
    {"press File, leave and come back between ticks: the menu opens",
     {{Press, InFile}, {Move, OnBoard}, {Move, InFile}, {Release, InFile}},
     {N, N, N, N, N},
     1,
     0,
     {}},
    {"press File, stay, tick, release: the menu opens",
     {{Press, InFile}, {Tick, InFile}, {Move, InFile}, {Release, InFile}},
     {N, N, N, N, N},
     1,
     0,
     {}},
    {"click File: the menu opens and File is normal after",
     {{Move, InFile}, {Press, InFile}, {Release, InFile}},
     {N, N, N, N, N},
     1,
     0,
     {}},
    {"click Help: the menu opens", {{Press, InHelp}, {Release, InHelp}}, {N, N, N, N, N}, 1, 0, {}},
    {"click Options: the dialog opens",
     {{Move, InOptions}, {Press, InOptions}, {Release, InOptions}},
     {N, N, N, N, N},
     0,
     1,
     {}},
    {"click Minimize: the window is minimized",
     {{Press, InMinimize}, {Release, InMinimize}},
     {N, N, N, N, N},
     0,
     0,
     {"MinimizeMainWindow"}},
    {"click Close: the window is closed",
     {{Press, InClose}, {Release, InClose}},
     {N, N, N, N, N},
     0,
     0,
     {"CloseMainWindow"}},
    {"press Close, release on the skin: nothing runs",
     {{Press, InClose}, {Release, OnSkin}},
     {N, N, N, N, N},
     0,
     0,
     {}},
    {"press File, release over the board: the menu stays shut",
     {{Press, InFile}, {Release, OnBoard}},
     {N, N, N, N, N},
     0,
     0,
     {}},
    {"a hover ends at the first tick that finds the pointer outside",
     {{Move, InHelp}, {Move, OnBoard}, {Tick, OnBoard}},
     {N, N, N, N, N},
     0,
     0,
     {}},
    {"leaving a button keeps its hover until a tick",
     {{Move, InHelp}, {Move, OnBoard}},
     {N, N, H, N, N},
     0,
     0,
     {}},
    {"a tick keeps the hover of the button under the pointer",
     {{Move, InHelp}, {Tick, InHelp}},
     {N, N, H, N, N},
     0,
     0,
     {}},
    {"moving onto another button moves the hover",
     {{Move, InHelp}, {Move, InClose}},
     {N, N, N, N, H},
     0,
     0,
     {}},
    {"a release over a hovered button does nothing",
     {{Move, InHelp}, {Release, InHelp}},
     {N, N, H, N, N},
     0,
     0,
     {}},
    {"moving inside a pressed button keeps it pressed",
     {{Press, InOptions}, {Move, InOptions}, {Move, Point{200, 75}}},
     {N, P, N, N, N},
     0,
     0,
     {}},
    {"a press on the board or the skin presses nothing",
     {{Press, OnBoard}, {Press, OnSkin}},
     {N, N, N, N, N},
     0,
     0,
     {}},
};

// Plays the steps through the fixture's helpers, in order and on the window as it stands. Nothing
// is reset, so a caller can run one step at a time and look between them.
void RunSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.Kind) {
        case Move:
            MoveTo(step.At);
            break;
        case Press:
            PressAt(step.At);
            break;
        case Release:
            ReleaseAt(step.At);
            break;
        case Tick:
            TickAt(step.At);
            break;
        }
    }
}

TEST_F(MainWindowTest, ButtonStatesFollowThePointer) {
    for (const ButtonScenario& scenario : ButtonScenarios) {
        SCOPED_TRACE(scenario.Name);
        // Every scenario starts with all buttons normal and the fake's records empty; otherwise
        // menus and window calls would add up from one scenario to the next.
        TearDown();
        SetUp();
        OpenWindow();
        RunSteps(scenario.Steps);
        for (int32_t i = 0; i < SkinButtonCount; ++i) {
            // The message counts the buttons from 1 while the array counts from 0, so "button 1"
            // is File.
            EXPECT_EQ(SkinButtons[i].State, scenario.States[i]) << "button " << i + 1;
        }
        EXPECT_EQ(Fake.Menus.size(), scenario.MenusOpened);
        EXPECT_EQ(Fake.OptionsDialogs, scenario.OptionsOpened);
        EXPECT_EQ(Fake.WindowCalls, scenario.WindowCalls);
    }
}

// The small buttons' faces are 2 pixels wider than their rectangles, and all of a face is
// repainted.
constexpr Rect MinimizeFace{304, 73, 324, 90};
constexpr Rect CloseFace{325, 73, 345, 90};

// The steps share one window, so each expectation rests on the state the earlier ones left. Moving
// from Help to Close repaints both, the old button first; moving on to the skin repaints nothing,
// because Close keeps its hover until the next tick; a second tick finds nothing left to reset.
TEST_F(MainWindowTest, EveryStateChangeRepaintsTheButtonsFace) {
    OpenWindow();
    struct RepaintStep {
        Step Do;
        std::vector<Rect> Expected;
    };
    const RepaintStep steps[] = {
        {{Move, InHelp}, {HelpButtonRect}},
        {{Move, InHelp}, {}},
        {{Move, InClose}, {HelpButtonRect, CloseFace}},
        {{Move, OnSkin}, {}},
        {{Tick, OnSkin}, {CloseFace}},
        {{Tick, OnSkin}, {}},
        {{Press, InMinimize}, {MinimizeFace}},
        {{Release, InMinimize}, {MinimizeFace}},
    };
    for (const RepaintStep& step : steps) {
        // Cleared before each step, so that only the requests of this one step are compared.
        Fake.Repaints.clear();
        RunSteps({step.Do});
        std::vector<Rect> areas;
        for (const RepaintRequest& r : Fake.Repaints) {
            // A request for the whole window names no button's face and is left out of the
            // comparison.
            if (!r.Whole) {
                areas.push_back(r.Area);
            }
        }
        EXPECT_EQ(areas, step.Expected)
            << "step kind " << step.Do.Kind << " at " << step.Do.At.X << "," << step.Do.At.Y;
    }
}

// What a menu's opening saw: the File button's state and how often the window had painted.
int32_t FileStateAtMenu = -1;
int32_t UpdatesAtMenu = -1;
// Stands in as the fake's command sink and notes the state at that moment. The values have to be
// taken here, as by the time ClickAt returns the evidence of the order is gone. The command itself
// does not matter.
void NoteFileAtMenu(uint32_t) {
    FileStateAtMenu = SkinButtons[ButtonFile].State;
    UpdatesAtMenu = Fake.UpdateNowCalls;
}

TEST_F(MainWindowTest, AReleasedButtonShowsItsNormalFaceBeforeItsMenuOpens) {
    OpenWindow();
    int32_t updatesBefore = Fake.UpdateNowCalls;
    Fake.CommandSink = NoteFileAtMenu;
    // The fake menu needs a choice to make; without one no command would reach the sink and
    // nothing would be noted.
    Fake.MenuChoices.push_back(CmdTop10);
    FileStateAtMenu = -1;
    ClickAt(InFile);
    EXPECT_EQ(FileStateAtMenu, StateNormal);
    // Exactly one immediate update between the click and the menu: a menu holds up the painting,
    // so a repaint merely requested would leave the button looking pressed while the menu is open.
    EXPECT_EQ(UpdatesAtMenu, updatesBefore + 1);
    EXPECT_FALSE(Fake.Captured);
}

// The press is on the board and not on a button, so capture does not depend on a button being hit.
// The release is elsewhere and must still end it, or the pointer would stay bound to the window.
TEST_F(MainWindowTest, APressCapturesThePointerAndTheReleaseLetsItGo) {
    OpenWindow();
    PressAt(OnBoard);
    EXPECT_TRUE(Fake.Captured);
    ReleaseAt(OnSkin);
    EXPECT_FALSE(Fake.Captured);
}

// A layer hands over the event's own point: by the time the release is handled the pointer
// may be elsewhere, and the button and the cell are chosen where the release happened.
TEST_F(MainWindowTest, PressAndReleaseActAtTheirOwnPointNotWhereThePointerIsNow) {
    OpenWindow();
    // The pointer is put away from the event's point on purpose. Code that asked for the current
    // position would find the skin here and would not close the window.
    Fake.Pointer = OnSkin;
    OnPointerPress(InClose);
    OnPointerRelease(InClose);
    EXPECT_EQ(Fake.WindowCalls, std::vector<std::string>{"CloseMainWindow"});
    Fake.WindowCalls.clear();
    PlaceFoxes({{3, 4}, {7, 1}});
    // The middle of cell (5, 6): with cells 32 wide and 30 high from (20, 98), that is (196, 293).
    const Point cell{BoardRect.Left + CellPitchX * 5 + 16, BoardRect.Top + CellPitchY * 6 + 15};
    // Now the pointer is over a button while the events are on a cell, so a mix-up would open the
    // File menu and leave the cell closed.
    Fake.Pointer = InFile;
    OnPointerPress(cell);
    OnPointerRelease(cell);
    EXPECT_TRUE(Fake.WindowCalls.empty());
    EXPECT_TRUE(Fake.Menus.empty());
    EXPECT_NE(Game.Board[5][6].Frame, FrameClosed);
}

// --- Probes --------------------------------------------------------------------------------

// The cells opened by a probe rather than by a wave, as "col,row".
std::vector<std::string> ProbedCells() {
    std::vector<std::string> cells;
    for (int32_t col = 0; col < BoardColumns; ++col) {
        // Columns are the outer loop, so a list with several cells is ordered by column and then
        // by row.
        for (int32_t row = 0; row < BoardRows; ++row) {
            const BoardCell& cell = Game.Board[col][row];
            // A probe may set off a wave that opens further cells. Those carry FlagWaveOpened and
            // are skipped, which leaves just the cells chosen by a click.
            if (cell.Frame != FrameClosed && (cell.Flags & FlagWaveOpened) == 0) {
                cells.push_back(std::to_string(col) + "," + std::to_string(row));
            }
        }
    }
    return cells;
}

struct ProbeCase {
    Point Press;
    Point Release;
    std::vector<std::string> Probed;
};

// The cell is the release point's offset from the board's corner divided by the cell size, rounded
// down: (51, 127) gives 31 / 32 and 29 / 30, cell (0, 0), and (52, 128) is the first point of (1,
// 1). A release at (300, 120) gives 280 / 32 = 8 and 22 / 30 = 0. Where the press was plays no
// part, even if it was on a button.
TEST_F(MainWindowTest, TheReleasePointChoosesTheCell) {
    const ProbeCase cases[] = {
        {{336, 396}, {336, 396}, {"9,9"}}, {{20, 98}, {20, 98}, {"0,0"}},
        {{51, 127}, {51, 127}, {"0,0"}},   {{52, 128}, {52, 128}, {"1,1"}},
        {{100, 200}, {300, 120}, {"8,0"}}, // released over another cell
        {InFile, {200, 300}, {"5,6"}},     // pressed on a button
        {{337, 200}, {337, 200}, {}},      {{19, 200}, {19, 200}, {}},
        {{100, 397}, {100, 397}, {}},      {{100, 97}, {100, 97}, {}},
        {{100, 200}, InFile, {}}, // pressed on a cell, released over a button
        {{100, 200}, {-20, 500}, {}},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "press (" << c.Press.X << ", " << c.Press.Y << ") release (" << c.Release.X
                     << ", " << c.Release.Y << ")");
        TearDown();
        SetUp();
        OpenWindow();
        PlaceFoxes({{3, 4}, {7, 1}});
        PressAt(c.Press);
        EXPECT_TRUE(ProbedCells().empty()) << "a press alone probes nothing";
        ReleaseAt(c.Release);
        EXPECT_EQ(ProbedCells(), c.Probed);
        // A probe costs one move, and a release off the board costs none.
        EXPECT_EQ(Game.MoveCount, static_cast<int32_t>(c.Probed.size()));
    }
}

TEST_F(MainWindowTest, OnceEveryFoxIsCaughtTheBoardIgnoresClicksButButtonsStillRun) {
    OpenWindow();
    PlaceFoxes({{3, 4}});
    // Caught and FoxesLeft are set together, since the two must agree for the state to be that of
    // a finished hunt.
    Game.Foxes[0].Caught = 1;
    Game.FoxesLeft = 0;
    ClickAt(OnBoard);
    ClickAt({336, 396});
    EXPECT_TRUE(ProbedCells().empty());
    EXPECT_EQ(Game.MoveCount, 0);
    // The finished game closes only the board to clicks; the player must still reach the menu to
    // go on.
    ClickAt(InFile);
    EXPECT_EQ(Fake.Menus.size(), 1u);
}

// --- The cell timer ------------------------------------------------------------------------

TEST_F(MainWindowTest, ATickRunsUnlessBusy) {
    for (uint8_t busy : {0, 1}) {
        SCOPED_TRACE(busy != 0 ? "busy" : "idle");
        TearDown();
        SetUp();
        OpenWindow();
        PlaceFoxes({{3, 4}});
        Game.Board[3][4].Frame = 1; // opening, so a tick moves it on
        MoveTo(InHelp);
        // Set only after the pointer has moved, so that the hover is in place before the tick is
        // put to the test.
        Game.Busy = busy;
        TickAt(OnSkin);
        EXPECT_EQ(Game.Board[3][4].Frame, busy != 0 ? 1 : 2);
        EXPECT_EQ(SkinButtons[ButtonHelp].State, busy != 0 ? StateHover : StateNormal);
        EXPECT_EQ(Game.Busy, busy) << "a tick leaves Busy as it found it";
    }
}

// --- Painting and the end of the window ----------------------------------------------------

TEST_F(MainWindowTest, DestroyStopsTheTimerAndEndsTheLoopWithZero) {
    OpenWindow();
    StartCellTimer();
    // The timer has to run first, or the checks below would prove nothing about OnDestroy stopping
    // it.
    ASSERT_TRUE(Fake.TimerRunning);
    OnDestroy();
    EXPECT_FALSE(Fake.TimerRunning);
    EXPECT_EQ(Fake.TimersKilled, 1);
    EXPECT_EQ(Fake.QuitCode, 0);
}

TEST_F(MainWindowTest, APaintPresentsTheComposedFrameAndThenTheCounters) {
    OpenWindow();
    DealNewGame();
    // The surface is only handed through to the platform, and the fake does without one.
    OnPaint(nullptr);
    EXPECT_EQ(Fake.Presents, 1);
    // Comparing the pixel pointers shows that the back buffer itself is presented and not another
    // image.
    EXPECT_EQ(Fake.LastPresented.Pixels, BackBuffer.Pixels);
    std::vector<std::string> texts;
    for (const TextDraw& draw : Fake.Texts) {
        texts.push_back(draw.Text);
    }
    // In drawing order: the moves, 0 after a fresh deal, and then the 9 foxes still free.
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "9"}));
}

} // namespace
