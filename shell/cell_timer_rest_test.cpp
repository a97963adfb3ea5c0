// The cell timer rests while no tick could change anything: the same input played against
// a timer that never stops and against one that rests must paint the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "results/results_file.h"
#include "rules/probe.h"
#include "shell/shell_test_support.h"
#include "skin/core_image.h"
#include "skin/painter_internal.h"

namespace {

// Sheets whose every pixel names its sheet and position, so that a wrong tile, frame or
// face is a different frame.
void FillCoded(CoreImage* image, uint32_t id, Size size) {
    ASSERT_TRUE(CreateCoreImage(image, size.Width, size.Height));
    for (int32_t y = 0; y < size.Height; ++y) {
        for (int32_t x = 0; x < size.Width; ++x) {
            image->Pixels[y * size.Width + x] =
                id << 20 | static_cast<uint32_t>(y) << 10 | static_cast<uint32_t>(x);
        }
    }
}

// What one step of a script left on the window: the back buffer, the counters, the areas
// asked for since the step before, and the dialogs seen so far.
struct Frame {
    std::string Step;
    size_t Picture;
    std::string Counters;
    std::string Asked;
    std::string Dialogs;
};

bool operator==(const Frame& a, const Frame& b) {
    return a.Picture == b.Picture && a.Counters == b.Counters && a.Asked == b.Asked &&
           a.Dialogs == b.Dialogs;
}

std::string Describe(const RepaintRequest& r) {
    if (r.Whole) {
        return "[all]";
    }
    return "[" + std::to_string(r.Area.Left) + "," + std::to_string(r.Area.Top) + "," +
           std::to_string(r.Area.Right) + "," + std::to_string(r.Area.Bottom) + "]";
}

// One playing of a script. A timer that never stops ticks at every tick of the script;
// a resting one only while the platform's timer runs and is due then. The script's ticks
// come every period from the timer's start, its input in between, at phases that vary.
struct Playing {
    bool Resting;
    std::vector<Frame> Frames;
    uint32_t LastBeat = 0;   // the clock of the script's last tick (or of the start)
    uint32_t Steps = 0;      // input steps so far, which pick the phase of the next
    int32_t TicksMissed = 0; // ticks that came while the timer rested
    size_t RepaintsSeen = 0;
    int32_t TicksInsideDialogs = 0; // the script's ticks for each dialog it opens
    bool JumpInsideDialogs = false; // the pointer goes off the window as a dialog opens
};

Playing* Current = nullptr;

void Snap(const std::string& step) {
    Frame frame;
    frame.Step = step;
    size_t pixels = static_cast<size_t>(BackBuffer.Width) * static_cast<size_t>(BackBuffer.Height);
    frame.Picture = std::hash<std::string_view>{}(std::string_view(
        reinterpret_cast<const char*>(BackBuffer.Pixels), pixels * sizeof(uint32_t)));
    frame.Counters = std::string(Game.MovesText) + "/" + Game.FoxesLeftText;
    for (size_t i = Current->RepaintsSeen; i < Fake.Repaints.size(); ++i) {
        frame.Asked += Describe(Fake.Repaints[i]);
    }
    Current->RepaintsSeen = Fake.Repaints.size();
    frame.Dialogs = std::to_string(Fake.MessageBoxes.size()) + " " +
                    std::to_string(Fake.OptionsDialogs) + " " + std::to_string(Fake.NameDialogs) +
                    " " + std::to_string(Fake.Top10Dialogs) + " " +
                    std::to_string(Fake.Menus.size()) + " over " + std::to_string(Game.GameOver);
    Current->Frames.push_back(frame);
}

// One tick of the script's clock, a period after the last. A running platform timer must
// be due at that moment: one woken off the beat would tick where no frame was painted.
void Tick(const char* where = "tick") {
    Current->LastBeat += CellTimerPeriodMs;
    Fake.Now = Current->LastBeat;
    bool due = Fake.TimerRunning;
    if (due) {
        EXPECT_EQ(Fake.TimerDue, Fake.Now) << "the timer runs off the beat at " << where;
        Fake.TimerDue += CellTimerPeriodMs;
    }
    if (!Current->Resting || due) {
        OnCellTimer();
    } else {
        ++Current->TicksMissed;
    }
    Snap(where);
}

// Input comes between ticks: at the beat itself, after its tick, or up to a millisecond
// before the next, moving on through the period from one step to the next.
void StepClock() {
    uint32_t phase = Fake.Now - Current->LastBeat;
    uint32_t step = (Current->Steps++ * 7) % 23;
    Fake.Now = Current->LastBeat + std::min(phase + step, CellTimerPeriodMs - 1);
}

void Ticks(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        Tick();
    }
}

// Every dialog's modal loop goes on ticking, as the window system's do.
void TickInsideDialog() {
    if (Current->JumpInsideDialogs) {
        Fake.Pointer = Point{-40, -40};
    }
    for (int32_t i = 0; i < Current->TicksInsideDialogs; ++i) {
        Tick("tick inside a dialog");
    }
}

void Move(Point p) {
    StepClock();
    MoveTo(p);
    Snap("move");
}
// The pointer goes to p without the window hearing of it: it left too fast, or another
// window has it.
void Jump(Point p) {
    StepClock();
    Fake.Pointer = p;
    Snap("jump");
}
void Press(Point p) {
    StepClock();
    PressAt(p);
    Snap("press");
}
void Release(Point p) {
    StepClock();
    ReleaseAt(p);
    Snap("release");
}
void Click(Point p) {
    Press(p);
    Release(p);
}
void Command(uint32_t id) {
    StepClock();
    OnCommand(id);
    Snap("command");
}

Point CellPoint(int32_t col, int32_t row) {
    return Point{BoardRect.Left + CellPitchX * col + 16, BoardRect.Top + CellPitchY * row + 15};
}

constexpr Point OffWindow{-40, -40};

// Two cells hold two foxes each, so that a catch can come on a cell that has settled.
const std::initializer_list<Point> Deal = {{1, 3}, {1, 3}, {6, 6}, {6, 6}, {6, 0}, {3, 8}};

class CellTimerRestTest : public ShellTest {
  protected:
    // Plays script from the same start: a window over the coded sheets, the timer running,
    // a known deal at level 4.
    Playing Play(bool resting, const std::function<void()>& script) {
        TearDown();
        SetUp();
        const Size sizes[4] = {WindowSize, {396, 279}, {287, 66}, {100, 24}};
        for (uint32_t i = 0; i < 4; ++i) {
            FillCoded(&Fake.Bitmaps[i], i + 1, sizes[i]);
        }
        LoadResources();
        CreateMainWindow();
        // The clock wraps during the script, and the timer keeps its beat across.
        Fake.Now = 0xFFFFFFFFu - 3000;
        Game.Level = 6;
        StartCellTimer();
        DealNewGame();
        PlaceFoxes(Deal);
        RepaintArea(nullptr);
        Playing playing{resting, {}};
        playing.LastBeat = Fake.Now;
        Current = &playing;
        Fake.OnModalOpen = TickInsideDialog;
        playing.TicksInsideDialogs = 20;
        Snap("start");
        script();
        Current = nullptr;
        Fake.OnModalOpen = nullptr;
        return playing;
    }

    // Both ways, frame for frame; returns the resting playing.
    Playing PlayBothWays(const std::function<void()>& script) {
        Playing always = Play(false, script);
        Playing resting = Play(true, script);
        EXPECT_EQ(always.TicksMissed, 0);
        EXPECT_GT(resting.TicksMissed, 0) << "the timer never rested";
        EXPECT_EQ(always.Frames.size(), resting.Frames.size());
        for (size_t i = 0; i < always.Frames.size() && i < resting.Frames.size(); ++i) {
            const Frame& a = always.Frames[i];
            const Frame& b = resting.Frames[i];
            if (!(a == b)) {
                ADD_FAILURE() << "step " << i << " (" << a.Step << "): a timer that never stops "
                              << "shows " << a.Counters << " " << a.Asked << " " << a.Dialogs
                              << ", a resting one " << b.Counters << " " << b.Asked << " "
                              << b.Dialogs << (a.Picture != b.Picture ? ", another picture" : "");
                break;
            }
        }
        return resting;
    }

    static bool Resting() { return !Fake.TimerRunning && Game.CellTimerResting == 1; }
};

// A cell of this deal that sees no fox: probing it sends a wave.
constexpr Point WaveCell{8, 9};
// Cells that hold no fox, see one and are not on WaveCell's lines: PlainCell sees the two
// foxes of (1, 3) and no other, OtherCell none of the two foxes of (6, 6).
constexpr Point PlainCell{0, 2};
constexpr Point OtherCell{0, 5};

TEST_F(CellTimerRestTest, TheDealSuitsTheScript) {
    PlaceFoxes(Deal);
    EXPECT_EQ(CountFoxesInSight(WaveCell.X, WaveCell.Y), 0);
    EXPECT_EQ(CountFoxesInSight(PlainCell.X, PlainCell.Y), 2);
    EXPECT_EQ(CountFoxesInSight(OtherCell.X, OtherCell.Y), 1);
    EXPECT_FALSE(IsFoxAt(PlainCell.X, PlainCell.Y));
    EXPECT_FALSE(IsFoxAt(OtherCell.X, OtherCell.Y));
}

TEST_F(CellTimerRestTest, RestsOnlyWhenNothingCanChangeAndPaintsWhatANeverStoppingTimerPaints) {
    Playing resting = PlayBothWays([] {
        Tick(); // a fresh deal: nothing moves
        EXPECT_TRUE(!Current->Resting || Resting());
        Ticks(3);

        // A hovered button keeps the timer awake until a tick finds the pointer gone, also
        // when the window never heard it leave.
        Move(InFile);
        EXPECT_TRUE(Fake.TimerRunning);
        Ticks(2);
        EXPECT_TRUE(Fake.TimerRunning);
        Jump(OffWindow);
        Tick();
        EXPECT_EQ(SkinButtons[0].State, StateNormal);
        EXPECT_TRUE(!Current->Resting || Resting());
        Ticks(3);

        // A probe while resting: the cell opens over 16 ticks, then the timer rests.
        Click(CellPoint(PlainCell.X, PlainCell.Y));
        EXPECT_TRUE(Fake.TimerRunning);
        Ticks(20);
        EXPECT_TRUE(!Current->Resting || Resting());

        // A wave: its cells rise to 9 and rest there; the probed one settles at 17.
        Click(CellPoint(WaveCell.X, WaveCell.Y));
        Ticks(20);
        EXPECT_EQ(Game.Board[0][9].Frame, FrameWaveRest);
        EXPECT_NE(Game.Board[0][9].Flags & FlagWaveOpened, 0);
        EXPECT_TRUE(!Current->Resting || Resting()) << "a resting wave cell keeps it awake";
        Ticks(5);
        // Probing a resting wave cell moves it on.
        Click(CellPoint(0, 9));
        Ticks(10);

        // A probe, then the Options dialog at once: the cell goes on opening inside it.
        Click(CellPoint(OtherCell.X, OtherCell.Y));
        Click(InOptions);
        EXPECT_EQ(Game.Board[OtherCell.X][OtherCell.Y].Frame, FrameDone);
        Ticks(3);

        // Press File, drag off long enough for a tick, come back: the press is cancelled.
        Press(InFile);
        Move(OnBoard);
        Tick();
        Move(InFile);
        Tick();
        Release(InFile);
        Ticks(2);
        Jump(OnSkin);
        Ticks(2);

        // The second fox of (1, 3) caught once the cell has settled: nothing moves but the
        // cell that now sees no fox, which runs back to recount (and then sends a wave).
        Click(CellPoint(1, 3));
        Ticks(20);
        Click(CellPoint(1, 3));
        EXPECT_EQ(Game.Board[PlainCell.X][PlainCell.Y].Recount, 1);
        EXPECT_EQ(Game.Board[1][3].Frame, FrameDone);
        Ticks(25);
        Click(CellPoint(6, 0));
        Click(CellPoint(3, 8));
        Click(CellPoint(6, 6));
        Ticks(25);
        EXPECT_TRUE(!Current->Resting || Resting());
        // The last fox shares the settled (6, 6): no cell moves, yet the next tick ends the
        // game, with Help hovered and the pointer gone while the name dialog is up, so the
        // dialog's ticks are held back by Busy and a tick after it ends the hover.
        Click(CellPoint(6, 6));
        EXPECT_EQ(Game.FoxesLeft, 0);
        EXPECT_FALSE(CellsCanChange() && Game.GameOver == 1);
        Move(InHelp);
        Current->JumpInsideDialogs = true;
        Ticks(5);
        Current->JumpInsideDialogs = false;
        EXPECT_EQ(Game.GameOver, 1);
        EXPECT_EQ(SkinButtons[2].State, StateNormal);
        // The catch left (6, 6) seeing no fox: its wave rises to 9 after the end.
        Ticks(10);
        EXPECT_TRUE(!Current->Resting || Resting());
        Ticks(3);

        // A new game, with nothing to ask, rests at once.
        Command(CmdNewGame);
        Ticks(3);
        EXPECT_TRUE(!Current->Resting || Resting());
    });
    EXPECT_EQ(Fake.NameDialogs, 1);
    EXPECT_EQ(Fake.OptionsDialogs, 1);
    EXPECT_GT(resting.TicksMissed, 30);
}

TEST_F(CellTimerRestTest, ARandomPlayPaintsTheSameFramesBothWays) {
    const Point places[] = {InFile,  InOptions, InHelp,   InMinimize, InClose,    OnSkin,
                            OnBoard, OffWindow, {55, 70}, {110, 90},  {336, 396}, {20, 98}};
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        PlayBothWays([seed, &places] {
            std::mt19937 random(seed);
            Current->TicksInsideDialogs = 7;
            Fake.MessageBoxAnswers.assign(64, AnswerYes);
            for (int32_t step = 0; step < 600; ++step) {
                uint32_t roll = random() % 100;
                Point p = roll % 2 == 0 ? places[random() % std::size(places)]
                                        : CellPoint(static_cast<int32_t>(random() % 10),
                                                    static_cast<int32_t>(random() % 10));
                if (roll < 55) {
                    Tick();
                } else if (roll < 70) {
                    Move(p);
                } else if (roll < 78) {
                    Jump(p);
                } else if (roll < 96) {
                    // A press on a caption point drags the window and never reaches the
                    // game. The buttons that open menus and dialogs or close the window are
                    // left to the script above: here a press on one is dragged off it.
                    if (HitTest(p) == HitCaption) {
                        Tick();
                    } else if (PtInRect(BoardRect, p)) {
                        Click(p);
                    } else {
                        Press(p);
                        Move(OnBoard);
                        Release(OnBoard);
                    }
                } else {
                    Command(CmdNewGame);
                }
            }
        });
    }
}

} // namespace
