// Tests of the Qt window at rest (offscreen): the cell timer stops while nothing can change
// and starts on the events that can change something, and the pointer is known from the
// window's own events, the window system being asked only when they say nothing.
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_support.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "shell/main_window.h"
#include "skin/layout.h"
#include "skin/skin_buttons.h"

namespace {

const QPoint InFile(80, 80);
const QPoint OnBoard(100, 200);

class RestTest : public ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Timer = Window->findChild<QTimer*>();
        ASSERT_NE(Timer, nullptr);
        ASSERT_TRUE(WaitUntil([this] { return !Timer->isActive(); }))
            << "a fresh deal keeps the timer running";
    }

    // A closed cell that holds no fox and sees one: its probe opens it alone.
    QPoint PlainCell() {
        for (int col = 0; col < 10; ++col) {
            for (int row = 0; row < 10; ++row) {
                if (!IsFoxAt(col, row) && CountFoxesInSight(col, row) != 0) {
                    return QPoint(BoardRect.Left + CellPitchX * col + 16,
                                  BoardRect.Top + CellPitchY * row + 15);
                }
            }
        }
        ADD_FAILURE() << "no plain cell in this deal";
        return QPoint();
    }

    QTimer* Timer = nullptr;
};

TEST_F(RestTest, AProbeWakesTheTimerWhichRestsAgainOnceTheCellHasSettled) {
    QPoint cell = PlainCell();
    int col = (cell.x() - BoardRect.Left) / CellPitchX;
    int row = (cell.y() - BoardRect.Top) / CellPitchY;
    QTest::mouseClick(Window, Qt::LeftButton, {}, cell);
    EXPECT_TRUE(Timer->isActive());
    ASSERT_TRUE(WaitUntil([this] { return !Timer->isActive(); }));
    EXPECT_EQ(Game.Board[col][row].Frame, FrameDone) << "rested before the cell settled";
}

TEST_F(RestTest, AWokenTimerWaitsOnlyForTheBeatItKeptAndThenTicksEveryPeriod) {
    QPoint cell = PlainCell();
    const BoardCell& probed = Game.Board[(cell.x() - BoardRect.Left) / CellPitchX]
                                        [(cell.y() - BoardRect.Top) / CellPitchY];
    uint32_t started = Game.CellTimerBeat;
    uint32_t before = TickCount();
    QTest::mouseClick(Window, Qt::LeftButton, {}, cell);
    uint32_t after = TickCount();
    ASSERT_TRUE(Timer->isActive());
    ASSERT_EQ(probed.Frame, 1);
    // The first tick is due on a beat of the start, no later than a period after the click.
    uint32_t beat = Game.CellTimerBeat;
    EXPECT_EQ((beat - started) % CellTimerPeriodMs, 0u);
    EXPECT_GE(static_cast<uint32_t>(Timer->interval()), beat - after);
    EXPECT_LE(static_cast<uint32_t>(Timer->interval()), beat - before);
    // From the first tick on, one every period.
    ASSERT_TRUE(WaitUntil([&probed] { return probed.Frame >= 2; }));
    EXPECT_EQ(Timer->interval(), static_cast<int>(CellTimerPeriodMs));
}

TEST_F(RestTest, AHoverKeepsTheTimerAwakeUntilATickFindsThePointerGone) {
    QCursor::setPos(Window->mapToGlobal(InFile));
    QTest::mouseMove(Window, InFile);
    ASSERT_EQ(SkinButtons[0].State, StateHover);
    EXPECT_TRUE(Timer->isActive());
    // Still over File after several ticks: the hover stays, and so does the timer.
    QTest::qWait(4 * static_cast<int>(CellTimerPeriodMs));
    EXPECT_EQ(SkinButtons[0].State, StateHover);
    EXPECT_TRUE(Timer->isActive());
    // The pointer leaves the window at once, with no move over the rest of the window.
    QCursor::setPos(Window->mapToGlobal(QPoint(-50, -50)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Window, &leave);
    ASSERT_TRUE(WaitUntil([this] { return !Timer->isActive(); }));
    EXPECT_EQ(SkinButtons[0].State, StateNormal);
}

TEST_F(RestTest, ThePointerIsTakenFromTheWindowsEventsUntilItLeaves) {
    const QPoint elsewhere(-30, -20);
    QTest::mouseMove(Window, OnBoard);
    // The window system's pointer is moved without the window hearing of it: the window's
    // last event is what counts while the pointer has not left.
    QCursor::setPos(Window->mapToGlobal(elsewhere));
    QMouseEvent move(QEvent::MouseMove, QPointF(OnBoard), QPointF(Window->mapToGlobal(OnBoard)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Window, &move);
    EXPECT_EQ(PointerPosition(), (Point{OnBoard.x(), OnBoard.y()}));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Window, &leave);
    EXPECT_EQ(PointerPosition(), (Point{elsewhere.x(), elsewhere.y()}));
}

TEST_F(RestTest, WhileAPopupIsOpenThePointerIsAskedForAfresh) {
    const QPoint elsewhere(-30, -20);
    QMouseEvent move(QEvent::MouseMove, QPointF(OnBoard), QPointF(Window->mapToGlobal(OnBoard)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Window, &move);
    QMenu menu(Window);
    menu.addAction(QStringLiteral("Top 10"));
    menu.popup(Window->mapToGlobal(QPoint(55, 91)));
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QCursor::setPos(Window->mapToGlobal(elsewhere));
    EXPECT_EQ(PointerPosition(), (Point{elsewhere.x(), elsewhere.y()}));
    menu.close();
    // The window heard nothing since: it still asks.
    EXPECT_EQ(PointerPosition(), (Point{elsewhere.x(), elsewhere.y()}));
}

} // namespace
