// Tests of the real main window on Qt (offscreen): clicks, keys, menus, the New Game question,
// the Options dialog, dragging and closing, driven the way a player drives them.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_support.h"
#include "results/results_file.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "shell/commands.h"
#include "shell/commands_internal.h"
#include "shell/main_window.h"
#include "shell/show_changes.h"
#include "shell/startup.h"
#include "skin/skin_buttons.h"
#include "skin/skin_buttons_test_support.h"
#include "tests/level_field_cases.h"

namespace {

// Calls answer() from the event loop as soon as ready() holds: the way a modal menu or
// dialog, which blocks the call that opened it, is looked at and answered.
class ModalAnswer {
  public:
    ModalAnswer(std::function<bool()> ready, std::function<void()> answer)
        : Ready(std::move(ready)), Answer(std::move(answer)) {
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            if (!Answered && Ready()) {
                Answered = true;
                Poll.stop();
                Answer();
            }
        });
        Poll.start(5);
    }
    bool Answered = false;

  private:
    std::function<bool()> Ready;
    std::function<void()> Answer;
    QTimer Poll;
};

template <typename Widget> Widget* ActiveModal() {
    return qobject_cast<Widget*>(QApplication::activeModalWidget());
}

QPoint Centre(const Rect& r) {
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

QPoint CellCentre(int col, int row) {
    return QPoint(BoardRect.Left + CellPitchX * col + CellPitchX / 2,
                  BoardRect.Top + CellPitchY * row + CellPitchY / 2);
}

// The pointer goes to p first, so that what the game asks of the system matches the event.
void PointAt(QWidget* window, QPoint p) {
    QCursor::setPos(window->mapToGlobal(p));
    QApplication::processEvents();
}

void Press(QWidget* window, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    PointAt(window, p);
    QTest::mousePress(window, button, {}, p);
}

void Release(QWidget* window, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    PointAt(window, p);
    QTest::mouseRelease(window, button, {}, p);
}

void Click(QWidget* window, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    Press(window, p, button);
    Release(window, p, button);
}

QImage Grab(QWidget* window, const Rect& r) {
    return window->grab(ToQRect(r)).toImage();
}

// The running program and its window, at the skin's size.
class GameWindowTest : public ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Window->size(), QSize(WindowSize.Width, WindowSize.Height));
    }
};

TEST_F(GameWindowTest, WindowIsFramelessOnTopTitledAndCentred) {
    EXPECT_TRUE(Window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Quenmire"));
    QSize screen = Window->screen()->geometry().size();
    EXPECT_EQ(Window->pos(), QPoint(screen.width() / 2 - WindowSize.Width / 2,
                                    screen.height() / 2 - WindowSize.Height / 2));
    // The corners are cut away by the skin's shape, the board belongs to the window.
    EXPECT_FALSE(Window->mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(Window->mask().contains(QPoint(361, 426)));
    EXPECT_TRUE(Window->mask().contains(QPoint(180, 200)));
}

TEST_F(GameWindowTest, ClickOnACellProbesItAndTheMoveCounterChanges) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        DealNewGame(); // every cell closed, so the first probe is exactly one move
        ASSERT_TRUE(WaitUntil([] { return std::string(Game.MovesText) == "0"; }));
        QApplication::processEvents();
        QImage before = Grab(Window, MovesTextRect);
        Click(Window, CellCentre(2, 5), button);
        EXPECT_EQ(Game.MoveCount, 1);
        EXPECT_TRUE(WaitUntil([&] { return Grab(Window, MovesTextRect) != before; }));
    }
}

TEST_F(GameWindowTest, CellsAnimateOnTheirOwnAfterAProbe) {
    Click(Window, CellCentre(4, 4));
    ASSERT_TRUE(WaitUntil([] { return Game.Board[4][4].Frame == FrameDone; }));
}

TEST_F(GameWindowTest, ReleaseOverAnotherCellProbesThatCell) {
    Press(Window, CellCentre(1, 2));
    Release(Window, CellCentre(8, 8));
    EXPECT_NE(Game.Board[8][8].Frame, FrameClosed);
    // The pressed cell was not probed: closed, or at most opened by a wave.
    const BoardCell& pressed = Game.Board[1][2];
    EXPECT_TRUE(pressed.Frame == FrameClosed || (pressed.Flags & FlagWaveOpened) != 0);
}

// Where the menu that a click opens stands, and its items ("-" for a separator).
struct MenuSeen {
    bool Opened = false;
    QPoint At;
    QStringList Texts;
};

// Clicks p with button, reads the popup menu that opens and closes it.
MenuSeen OpenMenu(QWidget* window, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    MenuSeen seen;
    ModalAnswer answer([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                       [&] {
                           QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           seen.At = menu->pos();
                           for (QAction* action : menu->actions()) {
                               seen.Texts << (action->isSeparator() ? QStringLiteral("-")
                                                                    : action->text());
                           }
                           menu->close();
                       });
    Click(window, p, button);
    seen.Opened = answer.Answered;
    return seen;
}

TEST_F(GameWindowTest, FileOpensItsMenuUnderTheButton) {
    MenuSeen menu = OpenMenu(Window, Centre(FileButtonRect));
    ASSERT_TRUE(menu.Opened);
    EXPECT_EQ(menu.At, Window->pos() + QPoint(FileButtonRect.Left, FileButtonRect.Bottom));
    EXPECT_EQ(menu.Texts, QStringList({"&New Game", "Top 10", "-", "E&xit"}));
    EXPECT_EQ(SkinButtons[ButtonFile].State, StateNormal);
    EXPECT_EQ(Game.MoveCount, 0); // nothing reached the board
}

TEST_F(GameWindowTest, HelpOpensItsMenuUnderTheButton) {
    MenuSeen menu = OpenMenu(Window, Centre(HelpButtonRect), Qt::RightButton);
    ASSERT_TRUE(menu.Opened);
    EXPECT_EQ(menu.At, Window->pos() + QPoint(HelpButtonRect.Left, HelpButtonRect.Bottom));
    EXPECT_EQ(menu.Texts, QStringList({"Help", "Web site", "-", "About"}));
}

// Chooses "&New Game" from the File menu and answers the question with answerButton.
struct QuestionSeen {
    bool Asked = false;
    QString Text;
    QString Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

QuestionSeen ChooseNewGame(QWidget* window, QMessageBox::StandardButton answerButton) {
    QuestionSeen seen;
    ModalAnswer menu([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                     [] {
                         QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                         QTest::mouseClick(m, Qt::LeftButton, {},
                                           m->actionGeometry(m->actions().at(0)).center());
                     });
    ModalAnswer question([] { return ActiveModal<QMessageBox>() != nullptr; },
                         [&] {
                             QMessageBox* box = ActiveModal<QMessageBox>();
                             seen.Asked = true;
                             seen.Text = box->text();
                             seen.Caption = box->windowTitle();
                             seen.Icon = box->icon();
                             seen.Buttons = box->standardButtons();
                             box->button(answerButton)->click();
                         });
    Click(window, Centre(FileButtonRect));
    // The chosen command is handled once the menu's release is done.
    WaitUntil([&] { return question.Answered; });
    QApplication::processEvents();
    return seen;
}

TEST_F(GameWindowTest, NewGameAsksAndOnlyYesDeals) {
    Click(Window, CellCentre(0, 0));
    ASSERT_EQ(Game.MoveCount, 1);

    QuestionSeen no = ChooseNewGame(Window, QMessageBox::No);
    ASSERT_TRUE(no.Asked);
    EXPECT_EQ(no.Text, QStringLiteral("Are you sure?"));
    EXPECT_EQ(no.Caption, QStringLiteral("New Game..."));
    EXPECT_EQ(no.Icon, QMessageBox::Question);
    EXPECT_EQ(no.Buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Game.MoveCount, 1);

    // Yes reaches the game as Yes, which deals (the deal itself: shell/commands_test.cpp).
    QuestionSeen yes = ChooseNewGame(Window, QMessageBox::Yes);
    ASSERT_TRUE(yes.Asked);
    EXPECT_EQ(Game.MoveCount, 0);
}

// Opens Options and hands the dialog to fill, which ends it.
void RunOptionsWith(QWidget* window, const std::function<void(QDialog*)>& fill) {
    ModalAnswer answer([] { return ActiveModal<QDialog>() != nullptr; },
                       [&] { fill(ActiveModal<QDialog>()); });
    Click(window, Centre(OptionsButtonRect));
    ASSERT_TRUE(answer.Answered);
}

QPushButton* ButtonNamed(QDialog* dialog, const char* text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String(text)) {
            return button;
        }
    }
    return nullptr;
}

void TypeLevel(QDialog* dialog, const char* text) {
    QSpinBox* field = dialog->findChild<QSpinBox*>();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QLatin1String(text));
}

TEST_F(GameWindowTest, OptionsDialogOffersTheLevelsAndItsDisabledExtras) {
    RunOptionsWith(Window, [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
        QSpinBox* field = dialog->findChild<QSpinBox*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->minimum(), 4);
        EXPECT_EQ(field->maximum(), 9);
        EXPECT_EQ(field->value(), 9);
        // The field has the focus once the dialog's window is active, which on a busy
        // machine may come a little after the dialog is shown.
        EXPECT_TRUE(WaitUntil([field] { return field->hasFocus(); }));
        QStringList boxes;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            EXPECT_FALSE(box->isEnabled());
            boxes << box->text();
        }
        EXPECT_EQ(boxes, QStringList({"Animation", "Midi Music", "Sound"}));
        EXPECT_NE(dialog->findChild<QLabel*>(), nullptr);
        ASSERT_NE(ButtonNamed(dialog, "OK"), nullptr);
        EXPECT_TRUE(ButtonNamed(dialog, "OK")->isDefault());
        ButtonNamed(dialog, "Cancel")->click();
    });
}

// The Options button reaches the dialog, and its answer reaches the game, which deals for a
// new level (what the game makes of every answer is proven in shell/commands_test.cpp).
TEST_F(GameWindowTest, OptionsWithANewLevelDealsAtOnce) {
    Click(Window, CellCentre(3, 3));
    ASSERT_EQ(Game.MoveCount, 1);
    RunOptionsWith(Window, [](QDialog* dialog) {
        TypeLevel(dialog, "5");
        ButtonNamed(dialog, "OK")->click();
    });
    EXPECT_EQ(Game.Level, 5);
    EXPECT_EQ(Game.MoveCount, 0);
}

// What the dialog answers for what the player left in the field, typed key by key, and how
// the dialog was left: the same answers as the Windows build's, for every way OK is
// reached. Each field first shows 5, typed, so a field that put back the last level it
// showed on leaving (or on Enter) would answer 5 where it holds no level.
TEST_F(GameWindowTest, OptionsDialogAnswersWhatTheFieldHoldsAsWindowsDoes) {
    enum Leave { ByEnter, ByOkClick, ByOkKeys, ByCancel };
    const Leave ways[] = {ByEnter, ByOkClick, ByOkKeys, ByCancel};
    for (const LevelFieldCase& c : LevelFieldCases) {
        for (Leave how : ways) {
            SCOPED_TRACE(std::string("\"") + c.Text + "\" left by " + std::to_string(how));
            QString left; // the field's text once the focus has left it
            ModalAnswer answer([] { return ActiveModal<QDialog>() != nullptr; },
                               [&] {
                                   QDialog* dialog = ActiveModal<QDialog>();
                                   QSpinBox* field = dialog->findChild<QSpinBox*>();
                                   TypeLevel(dialog, "5");
                                   TypeLevel(dialog, c.Text);
                                   if (how == ByEnter) {
                                       QTest::keyClick(field, Qt::Key_Return);
                                   } else if (how == ByOkClick) {
                                       // A real click, which takes the focus from the field.
                                       QTest::mouseClick(ButtonNamed(dialog, "OK"), Qt::LeftButton);
                                   } else if (how == ByOkKeys) {
                                       QTest::keyClick(field, Qt::Key_Tab);
                                       left = field->text();
                                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                                   } else {
                                       ButtonNamed(dialog, "Cancel")->click();
                                   }
                               });
            const OptionsAnswer got =
                RunOptionsDialog(OptionsFieldLow, OptionsFieldHigh, OptionsFieldStart);
            ASSERT_TRUE(answer.Answered);
            if (how == ByOkKeys) {
                EXPECT_EQ(left, QString::fromLatin1(c.Text)) << "leaving the field changed it";
            }
            if (how == ByCancel) {
                EXPECT_EQ(got.Outcome, OptionsCancelled);
            } else if (c.Chosen) {
                EXPECT_EQ(got.Outcome, OptionsChosen);
                EXPECT_EQ(got.Level, c.Level);
            } else {
                EXPECT_EQ(got.Outcome, OptionsNoLevel);
            }
        }
    }
}

// The up-down still steps within the range, from the level the field shows.
TEST_F(GameWindowTest, OptionsArrowsStepTheLevelWithinTheRange) {
    const struct {
        const char* Typed;
        Qt::Key Key;
        int32_t Presses;
        int32_t Level;
    } cases[] = {{"6", Qt::Key_Up, 1, 7},
                 {"6", Qt::Key_Down, 2, 4},
                 {"8", Qt::Key_Up, 5, 9},
                 {"5", Qt::Key_Down, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " and " + std::to_string(c.Presses) + " presses");
        ModalAnswer answer([] { return ActiveModal<QDialog>() != nullptr; },
                           [&] {
                               QDialog* dialog = ActiveModal<QDialog>();
                               QSpinBox* field = dialog->findChild<QSpinBox*>();
                               TypeLevel(dialog, c.Typed);
                               for (int32_t i = 0; i < c.Presses; ++i) {
                                   QTest::keyClick(field, c.Key);
                               }
                               QTest::keyClick(field, Qt::Key_Return);
                           });
        const OptionsAnswer got =
            RunOptionsDialog(OptionsFieldLow, OptionsFieldHigh, OptionsFieldStart);
        ASSERT_TRUE(answer.Answered);
        EXPECT_EQ(got.Outcome, OptionsChosen);
        EXPECT_EQ(got.Level, c.Level);
    }
}

TEST_F(GameWindowTest, CellsKeepAnimatingWhileAMenuIsOpen) {
    Click(Window, CellCentre(5, 5));
    uint8_t frameAtOpen = 0;
    ModalAnswer answer([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                       [&] { frameAtOpen = Game.Board[5][5].Frame; });
    ModalAnswer close([&] { return answer.Answered && Game.Board[5][5].Frame > frameAtOpen; },
                      [] { QApplication::activePopupWidget()->close(); });
    Click(Window, Centre(FileButtonRect));
    EXPECT_TRUE(close.Answered);
}

TEST_F(GameWindowTest, DraggingTheSkinMovesTheWindowAndProbesNothing) {
    QPoint grip(337, 200); // outside the board and the buttons
    // Where the pointer already is when the press is handled: still on the grip, or gone
    // on over a cell, as when a busy game handles the press late.
    const struct {
        const char* name;
        QPoint pointerAtPress;
    } cases[] = {{"handled at once", grip}, {"handled late", CellCentre(9, 3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPoint start = Window->pos();
        QPoint global = Window->mapToGlobal(grip);
        PointAt(Window, c.pointerAtPress);
        QTest::mousePress(Window, Qt::LeftButton, {}, grip);
        for (int step = 1; step <= 4; ++step) {
            QPoint to = global + QPoint(10 * step, 5 * step);
            QCursor::setPos(to);
            QTest::mouseMove(Window, Window->mapFromGlobal(to));
        }
        QPoint end = global + QPoint(40, 20);
        QTest::mouseRelease(Window, Qt::LeftButton, {}, Window->mapFromGlobal(end));
        EXPECT_EQ(Window->pos(), start + QPoint(40, 20));
        EXPECT_EQ(Game.MoveCount, 0);
    }
}

TEST_F(GameWindowTest, CloseButtonEndsTheLoopWithCodeZero) {
    QTimer::singleShot(0, [this] { Click(Window, Centre(CloseButtonRect)); });
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Game.CellTimerRunning, 0);
}

TEST_F(GameWindowTest, ExitCommandEndsTheLoopWithCodeZero) {
    QTimer::singleShot(0, [] { OnCommand(CmdExit); });
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_FALSE(Window->isVisible());
}

// A key pressed in the main window, as Qt delivers it.
void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window, key, modifiers);
}

struct KeyCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int32_t Col, Row; // where the cursor then stands, from (4, 4)
};

TEST_F(GameWindowTest, TheWindowsKeysMoveTheCursorAndOthersAreLeftAlone) {
    const KeyCase cases[] = {
        {"left", Qt::Key_Left, Qt::NoModifier, 3, 4},
        {"right", Qt::Key_Right, Qt::NoModifier, 5, 4},
        {"up", Qt::Key_Up, Qt::NoModifier, 4, 3},
        {"down", Qt::Key_Down, Qt::NoModifier, 4, 5},
        {"home", Qt::Key_Home, Qt::NoModifier, 0, 4},
        {"end", Qt::Key_End, Qt::NoModifier, 9, 4},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, 4, 0},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, 4, 9},
        {"the keypad's arrow", Qt::Key_Left, Qt::KeypadModifier, 3, 4},
        {"shift with an arrow", Qt::Key_Left, Qt::ShiftModifier, 4, 4},
        {"ctrl with an arrow", Qt::Key_Right, Qt::ControlModifier, 4, 4},
        {"a letter", Qt::Key_A, Qt::NoModifier, 4, 4},
        {"tab", Qt::Key_Tab, Qt::NoModifier, 4, 4},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Game.Cursor = BoardCursor{4, 4, 1};
        Key(Window, c.Key, c.Modifiers);
        EXPECT_EQ(Game.Cursor.Col, c.Col);
        EXPECT_EQ(Game.Cursor.Row, c.Row);
        EXPECT_TRUE(Window->hasFocus() || QApplication::focusWidget() == nullptr);
    }
}

TEST_F(GameWindowTest, SpaceAndEnterProbeTheCursorsCellAndAClickHidesIt) {
    Game.Cursor = BoardCursor{0, 0, 0};
    Key(Window, Qt::Key_Right);
    Key(Window, Qt::Key_Space);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_NE(Game.Board[1][0].Frame, FrameClosed);
    Key(Window, Qt::Key_Down);
    Key(Window, Qt::Key_Return);
    Key(Window, Qt::Key_Down);
    Key(Window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_NE(Game.Board[1][1].Frame, FrameClosed);
    EXPECT_NE(Game.Board[1][2].Frame, FrameClosed);
    ASSERT_EQ(Game.Cursor.Shown, 1);
    Click(Window, CellCentre(8, 8));
    EXPECT_EQ(Game.Cursor.Shown, 0);
}

// The popup menu that is open, or null.
QMenu* OpenPopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

TEST_F(GameWindowTest, F10OpensFileOnItsFirstItemAndLeftAndRightStepToTheNeighbours) {
    QStringList firstItems;
    QString activeFirst;
    bool optionsOpened = false;
    // File, Left: Help; Help, Left: Options, whose dialog is cancelled.
    ModalAnswer file([] { return OpenPopup() != nullptr; },
                     [&] {
                         QMenu* menu = OpenPopup();
                         firstItems << menu->actions().first()->text();
                         activeFirst = menu->activeAction() ? menu->activeAction()->text() : "";
                         QTest::keyClick(menu, Qt::Key_Left);
                     });
    ModalAnswer help([&] { return file.Answered && OpenPopup() != nullptr; },
                     [&] {
                         QMenu* menu = OpenPopup();
                         firstItems << menu->actions().first()->text();
                         QTest::keyClick(menu, Qt::Key_Left);
                     });
    ModalAnswer options([] { return ActiveModal<QDialog>() != nullptr; },
                        [&] {
                            optionsOpened = true;
                            ActiveModal<QDialog>()->reject();
                        });
    Key(Window, Qt::Key_F10);
    WaitUntil([&] { return options.Answered; });
    EXPECT_EQ(firstItems, QStringList({"&New Game", "Help"}));
    EXPECT_EQ(activeFirst, QStringLiteral("&New Game"));
    EXPECT_TRUE(optionsOpened);
    EXPECT_EQ(Game.Level, HighestLevel);
}

TEST_F(GameWindowTest, AnItemChosenByKeysRunsAndAMenuThePointerOpenedIgnoresLeft) {
    ModalAnswer choose([] { return OpenPopup() != nullptr; },
                       [] {
                           QMenu* menu = OpenPopup();
                           QTest::keyClick(menu, Qt::Key_Down); // Top 10
                           QTest::keyClick(menu, Qt::Key_Down); // past the separator: Exit
                           QTest::keyClick(menu, Qt::Key_Return);
                       });
    QTimer::singleShot(0, [this] { Key(Window, Qt::Key_F10); });
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(GameWindowTest, APointersMenuHasNoItemChosenForItAndRightStepsToOptions) {
    QAction* active = nullptr;
    ModalAnswer answer([] { return OpenPopup() != nullptr; },
                       [&] {
                           QMenu* menu = OpenPopup();
                           active = menu->activeAction();
                           QTest::keyClick(menu, Qt::Key_Right);
                       });
    ModalAnswer options([] { return ActiveModal<QDialog>() != nullptr; },
                        [] { ActiveModal<QDialog>()->reject(); });
    Click(Window, Centre(FileButtonRect));
    EXPECT_TRUE(answer.Answered);
    EXPECT_TRUE(options.Answered);
    EXPECT_EQ(active, nullptr);
}

TEST_F(GameWindowTest, CtrlNAsksFirstAndCtrlQEnds) {
    Key(Window, Qt::Key_Right);
    Key(Window, Qt::Key_Space);
    bool asked = false;
    ModalAnswer question([] { return ActiveModal<QMessageBox>() != nullptr; },
                         [&] {
                             asked = true;
                             ActiveModal<QMessageBox>()->button(QMessageBox::No)->click();
                         });
    Key(Window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Game.MoveCount, 1);
    QTimer::singleShot(0, [this] { Key(Window, Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_FALSE(Window->isVisible());
}

} // namespace
