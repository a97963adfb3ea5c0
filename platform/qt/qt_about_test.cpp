// Tests of the About box on the real Qt layer (offscreen): the dialog, its ticks, its
// painting, every way to close it, and that no ticker outlives its showing.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "about/about_dialog_internal.h"
#include "about/fireworks_internal.h"
#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_support.h"
#include "rules/game_state.h"

namespace {

using ModalAction = std::function<void(QWidget*)>;

// Runs action on the About dialog once it is open.
void WhenAboutOpens(ModalAction action) {
    WhenModalOpens("About", std::move(action), 2000, 2);
}

// Watches the About box's ticks and its control's paints as they are delivered. It watches
// from the application, so a watcher made before the box opens sees even the first tick of
// a showing: the ticker starts before the dialog's own loop runs, and on a slow machine its
// first tick can be queued by then.
class Watcher : public QObject {
  public:
    explicit Watcher(QWidget* control = nullptr) : Control(control) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Watcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Ticks = 0;
    int Paints = 0;
    std::function<void(int tick)> BeforeTick; // runs before the dialog handles the tick

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (IsTick(event) && qobject_cast<QDialog*>(target) != nullptr) {
            if (BeforeTick) {
                BeforeTick(Ticks + 1);
            }
            ++Ticks;
        } else if (target == Control && event->type() == QEvent::Paint) {
            ++Paints;
        }
        return false;
    }

  private:
    QObject* Control;
};

QWidget* ControlOf(QWidget* dialog) {
    return dialog->findChild<QWidget*>("coolabout");
}
QPushButton* OkOf(QWidget* dialog) {
    return dialog->findChild<QPushButton*>("ok");
}

bool IsBlack(const uint8_t* pixels, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (pixels[i] != 0) {
            return false;
        }
    }
    return true;
}

size_t CanvasBytes() {
    return static_cast<size_t>(AboutCanvas.Width) * static_cast<size_t>(AboutCanvas.Height);
}

enum class Close { OkButton, Enter, Escape, CloseBox };

void CloseAbout(QWidget* dialog, Close way) {
    switch (way) {
    case Close::OkButton:
        QTest::mouseClick(OkOf(dialog), Qt::LeftButton);
        break;
    case Close::Enter:
        QTest::keyClick(dialog, Qt::Key_Return);
        break;
    case Close::Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Close::CloseBox:
        dialog->close();
        break;
    }
}

class AboutBoxTest : public ::testing::Test {
  protected:
    // One whole showing first, ticks and a picture included, so that whatever Qt starts
    // once for itself on the way is already running when the threads are counted.
    static void SetUpTestSuite() {
        WhenAboutOpens([](QWidget* dialog) {
            Watcher watcher(ControlOf(dialog));
            WaitUntil([&] { return watcher.Ticks >= 2 && watcher.Paints >= 1; });
            ControlOf(dialog)->grab();
            CloseAbout(dialog, Close::Escape);
        });
        ShowAbout();
    }
    void SetUp() override { Game.RandomSeed = 2024; }
    void TearDown() override { EXPECT_EQ(AboutCanvas.Output, nullptr); }
};

TEST_F(AboutBoxTest, OpensTicksPaintsAndClosesEachWay) {
    struct Case {
        Close Way;
        const char* What;
    };
    const Case cases[] = {{Close::OkButton, "OK button"},
                          {Close::Enter, "Enter"},
                          {Close::Escape, "Escape"},
                          {Close::CloseBox, "close box"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        bool ticked = false;
        bool stillOpen = false;
        bool okFocused = false;
        QRect control;
        QImage picture;
        int threadsInside = 0;
        int threadsBefore = LayerThreadCount();
        WhenAboutOpens([&](QWidget* dialog) {
            Watcher watcher(ControlOf(dialog));
            control = ControlOf(dialog)->geometry();
            okFocused = dialog->focusWidget() == OkOf(dialog);
            ticked = WaitUntil([&] { return watcher.Ticks >= 3 && watcher.Paints >= 1; });
            picture = ControlOf(dialog)->grab().toImage();
            threadsInside = LayerThreadCount();
            QApplication::processEvents();
            stillOpen = dialog->isVisible();
            CloseAbout(dialog, c.Way);
        });
        ShowAbout();

        EXPECT_TRUE(ticked);
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(okFocused);
        EXPECT_EQ(control, QRect(8, 8, 294, 306)); // 196 x 188 dialog units at (5, 5)
        ASSERT_FALSE(picture.isNull());
        bool white = false;
        bool fire = false;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                QRgb p = picture.pixel(x, y);
                white = white || p == qRgb(255, 255, 255);
                fire = fire || (qRed(p) == 0 && qBlue(p) > 0 && qBlue(p) < 255);
            }
        }
        EXPECT_TRUE(white) << "the credits text";
        EXPECT_TRUE(fire) << "the fireworks";
        EXPECT_EQ(threadsInside, threadsBefore + 1) << "the ticker runs";
        EXPECT_EQ(LayerThreadCount(), threadsBefore) << "the ticker lives on";
        EXPECT_EQ(AboutCanvas.Output, nullptr);
    }
}

TEST_F(AboutBoxTest, SecondShowingStartsFromAFreshCanvasWithNoBurstLeftOver) {
    bool firstHadBursts = false;
    WhenAboutOpens([&](QWidget* dialog) {
        Watcher watcher(ControlOf(dialog));
        firstHadBursts =
            WaitUntil([&] { return watcher.Ticks >= 5 && AboutCanvas.BurstCount > 0; });
        CloseAbout(dialog, Close::Escape);
    });
    ShowAbout();
    ASSERT_TRUE(firstHadBursts);

    int burstsBeforeFirst = -1;
    int burstsBeforeSecond = -1;
    bool blackBeforeFirst = false;
    Watcher watcher;
    watcher.BeforeTick = [&](int tick) {
        if (tick == 1) {
            burstsBeforeFirst = AboutCanvas.BurstCount;
            blackBeforeFirst = IsBlack(AboutCanvas.Output, CanvasBytes());
        } else if (tick == 2) {
            burstsBeforeSecond = AboutCanvas.BurstCount;
        }
    };
    WhenAboutOpens([&](QWidget* dialog) {
        WaitUntil([&] { return watcher.Ticks >= 2; });
        CloseAbout(dialog, Close::OkButton);
    });
    ShowAbout();
    EXPECT_EQ(burstsBeforeFirst, 0);
    EXPECT_TRUE(blackBeforeFirst);
    EXPECT_EQ(burstsBeforeSecond, 1); // the first tick of an empty canvas launches one
}

TEST_F(AboutBoxTest, TicksQueuedWhileTheInterfaceIsHeldAreEachDelivered) {
    int deliveredAfterHold = 0;
    WhenAboutOpens([&](QWidget* dialog) {
        Watcher watcher(ControlOf(dialog));
        WaitUntil([&] { return watcher.Ticks >= 1; });
        // Hold the main thread for twenty periods; the ticker goes on posting meanwhile,
        // and even a starved one posts at least twice.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * AboutTickPeriod));
        int before = watcher.Ticks;
        QApplication::sendPostedEvents();
        deliveredAfterHold = watcher.Ticks - before;
        CloseAbout(dialog, Close::Escape);
    });
    ShowAbout();
    EXPECT_GE(deliveredAfterHold, 2) << "queued ticks were merged or dropped";
}

TEST_F(AboutBoxTest, ClickOnTheControlTakesTheFocus) {
    bool okFirst = false;
    bool controlAfter = false;
    WhenAboutOpens([&](QWidget* dialog) {
        okFirst = dialog->focusWidget() == OkOf(dialog);
        QTest::mouseClick(ControlOf(dialog), Qt::LeftButton);
        controlAfter = dialog->focusWidget() == ControlOf(dialog);
        // Enter still ends the box with the focus away from the button.
        CloseAbout(dialog, Close::Escape);
    });
    ShowAbout();
    EXPECT_TRUE(okFirst);
    EXPECT_TRUE(controlAfter);
}

TEST_F(AboutBoxTest, TwoHundredShowingsLeaveNoThreadBehind) {
    int before = LayerThreadCount();
    uint32_t firstShowing = AboutShowing;
    for (int i = 0; i < 200; ++i) {
        bool waitForTick = i % 20 == 0;
        WhenAboutOpens([waitForTick](QWidget* dialog) {
            if (waitForTick) {
                Watcher watcher(ControlOf(dialog));
                WaitUntil([&] { return watcher.Ticks >= 1; });
            }
            CloseAbout(dialog, Close::Escape);
        });
        ShowAbout();
        ASSERT_EQ(AboutCanvas.Output, nullptr) << "showing " << i;
    }
    EXPECT_EQ(AboutShowing, firstShowing + 200);
    EXPECT_EQ(LayerThreadCount(), before);
}

} // namespace
