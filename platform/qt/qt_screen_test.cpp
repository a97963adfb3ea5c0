// Tests that the windows open centred on the primary screen when that screen's top-left is
// not the desktop's origin, as on a desktop of several screens (offscreen, one screen at
// (500, 300)).
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_support.h"
#include "results/top10.h"
#include "shell/commands.h"
#include "shell/commands_internal.h"
#include "shell/end_of_game.h"
#include "skin/layout.h"

namespace {

QRect PrimaryScreen() {
    return QGuiApplication::primaryScreen()->geometry();
}

// Where a window of size outer lies when centred on the primary screen, as the game
// centres its windows (the half sizes truncated the way each window does it).
QPoint CentredOnPrimary(QSize outer) {
    QRect screen = PrimaryScreen();
    return screen.topLeft() +
           QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
}

class ScreenTest : public ProgramWindowTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(PrimaryScreen().topLeft(), QPoint(500, 300)) << "the test screen is not set up";
        ProgramWindowTest::SetUp();
    }
};

TEST_F(ScreenTest, TheMainWindowOpensCentredOnThePrimaryScreen) {
    QRect screen = PrimaryScreen();
    EXPECT_EQ(Window->pos(),
              screen.topLeft() + QPoint(screen.width() / 2 - WindowSize.Width / 2,
                                        screen.height() / 2 - WindowSize.Height / 2));
}

TEST_F(ScreenTest, TheDialogsOpenCentredOnThePrimaryScreen) {
    const struct {
        const char* Title;
        void (*Open)();
    } dialogs[] = {{"Top 10", [] { ShowTop10(); }}, {"Options", [] { RunOptions(); }}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.Title);
        QRect frame;
        WhenModalOpens(d.Title, [&frame](QWidget* dialog) {
            // The Top 10 sizes and places itself once it is on screen.
            QTest::qWait(50);
            frame = dialog->frameGeometry();
            static_cast<QDialog*>(dialog)->reject();
        });
        d.Open();
        ASSERT_FALSE(frame.isNull()) << "the dialog did not open";
        QPoint expected = CentredOnPrimary(frame.size());
        // Centring by the centre point or by the corner may differ by a pixel or two.
        QPoint off = frame.topLeft() - expected;
        EXPECT_TRUE(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2)
            << "at " << frame.x() << "," << frame.y() << ", not " << expected.x() << ","
            << expected.y();
    }
}

} // namespace
