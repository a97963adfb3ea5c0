// Tests of what the main window repaints on Qt (offscreen): the core asks only for what
// changed, so a board at rest is not sent to the screen again, and what the screen shows
// is always the frame a full paint would show.
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_support.h"
#include "results/results_file.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "shell/main_window.h"
#include "shell/show_changes.h"
#include "shell/startup.h"
#include "skin/layout.h"

namespace {

// Everything the window painted, as the paint events asked for it.
class PaintWatcher : public QObject {
  public:
    explicit PaintWatcher(QWidget* window) { window->installEventFilter(this); }
    QRegion Painted;
    int Paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(event)->region();
            ++Paints;
        }
        return false;
    }
};

// The rectangle a cell's sprite covers (33 x 31, overlapping its right and lower
// neighbours by a pixel).
QRect CellSprite(int col, int row) {
    return QRect(BoardRect.Left + CellPitchX * col, BoardRect.Top + CellPitchY * row,
                 CellSpriteWidth, CellSpriteHeight);
}

// The test gives the cell timer's ticks itself, one at a time.
class RepaintTest : public ProgramWindowTest {
  protected:
    RepaintTest() : ProgramWindowTest(false) {}
    void SetUp() override {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Settle();
    }

    // Lets every paint that has been asked for happen.
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }

    // One tick of the cell timer, as the main window gets it.
    void Tick() {
        OnCellTimer();
        Settle();
    }

    void Click(int col, int row) {
        QPoint p = CellSprite(col, row).center();
        QCursor::setPos(Window->mapToGlobal(p));
        QTest::mouseClick(Window, Qt::LeftButton, {}, p);
        Settle();
    }

    // What the screen shows against what a full paint of the window shows now, pixel for
    // pixel, the strips where the last column and row reach past BoardRect included.
    bool ScreenShowsTheFrame() {
        QImage shown = Window->screen()->grabWindow(Window->winId()).toImage();
        QImage full = Window->grab().toImage();
        shown = shown.convertToFormat(QImage::Format_RGB32);
        full = full.convertToFormat(QImage::Format_RGB32);
        if (shown.size() != full.size()) {
            ADD_FAILURE() << "the screen shows " << shown.width() << " x " << shown.height();
            return false;
        }
        if (shown != full && std::getenv("QUENMIRE_REPAINT_DUMP") != nullptr) {
            shown.save("/tmp/shown.png");
            full.save("/tmp/full.png");
        }
        return shown == full;
    }
};

TEST_F(RepaintTest, ABoardAtRestIsNotSentToTheScreenAgain) {
    // A cell opened by a wave rests at frame 9, so every tick asks for the board.
    Game.Board[5][5].Frame = FrameWaveRest;
    Game.Board[5][5].Flags = FlagWaveOpened;
    Tick();
    ASSERT_TRUE(ScreenShowsTheFrame());
    PaintWatcher watcher(Window);
    for (int i = 0; i < 10; ++i) {
        Tick();
    }
    EXPECT_EQ(watcher.Paints, 0) << "painted " << watcher.Painted.boundingRect().width() << " x "
                                 << watcher.Painted.boundingRect().height();
    EXPECT_TRUE(ScreenShowsTheFrame());
}

TEST_F(RepaintTest, AProbeRepaintsItsCellAndTheMoveCounterOnly) {
    // A cell of this deal that holds no fox and sees one: probing it opens that cell alone
    // (a cell that sees none starts a wave, a fox's cell changes the counters).
    int col = 0;
    int row = 0;
    while (IsFoxAt(col, row) || CountFoxesInSight(col, row) == 0) {
        row = (row + 1) % 10;
        col += row == 0 ? 1 : 0;
        ASSERT_LT(col, 10) << "every cell holds a fox or sees none";
    }
    PaintWatcher watcher(Window);
    Click(col, row);
    Tick();
    Tick();
    QRegion allowed =
        QRegion(CellSprite(col, row)) + ToQRect(MovesTextRect) + ToQRect(MovesDrawRect);
    EXPECT_GT(watcher.Paints, 0);
    EXPECT_TRUE((watcher.Painted - allowed).isEmpty())
        << "painted outside the cell: " << (watcher.Painted - allowed).boundingRect().x() << ","
        << (watcher.Painted - allowed).boundingRect().y();
    EXPECT_TRUE(ScreenShowsTheFrame());
}

TEST_F(RepaintTest, TheScreenAlwaysShowsTheWholeFrameThroughAGame) {
    std::mt19937 random(11);
    for (int step = 0; step < 120 && Game.FoxesLeft != 0; ++step) {
        if (random() % 3 == 0) {
            Click(static_cast<int>(random() % 10), static_cast<int>(random() % 10));
        }
        if (Game.FoxesLeft == 0) {
            break; // the next tick would end the game and wait in the name dialog
        }
        Tick();
        ASSERT_TRUE(ScreenShowsTheFrame()) << "step " << step;
    }
    // A new game marks the whole window: the board closes again everywhere on screen.
    DealNewGame();
    Settle();
    EXPECT_TRUE(ScreenShowsTheFrame());
}

} // namespace
