// Tests of the end of a game on the real Qt layer (offscreen): the name dialog, the file,
// the Top 10 dialog and the "Game Over" notice, answered from timers as a player would.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_support.h"
#include "results/results_file.h"
#include "results/results_file_internal.h"
#include "results/top10.h"
#include "rules/cell_tick.h"
#include "rules/game_state.h"
#include "shell/end_of_game.h"
#include "shell/main_window.h"

namespace {

using ModalAction = std::function<void(QWidget*)>;

// A game of moves moves whose foxes are all caught and whose board has settled.
void SetUpSettledWin(int32_t level, int32_t moves) {
    std::memset(&Game, 0, sizeof Game);
    Game.Level = level;
    for (int32_t slot = 0; slot < level; ++slot) {
        Game.Foxes[slot] = Fox{slot, slot, 1};
        Game.Board[slot][slot].Frame = FrameDone;
    }
    Game.FoxesLeft = 0;
    Game.MoveCount = moves;
}

QLineEdit* NameField(QWidget* dialog) {
    return dialog->findChild<QLineEdit*>();
}

// The ways out of the name dialog; each one must keep the field's text.
enum class Leave { OkButton, Enter, Escape, CloseBox };

void LeaveDialog(QWidget* dialog, Leave way) {
    switch (way) {
    case Leave::OkButton:
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        break;
    case Leave::Enter:
        QTest::keyClick(NameField(dialog), Qt::Key_Return);
        break;
    case Leave::Escape:
        QTest::keyClick(NameField(dialog), Qt::Key_Escape);
        break;
    case Leave::CloseBox:
        dialog->close();
        break;
    }
}

// Types text into the widget a character at a time, as a keyboard with any layout would.
void TypeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QString character = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Types text over whatever the field holds and leaves the dialog the given way.
ModalAction TypeName(const QString& text, Leave way, QString* offered = nullptr) {
    return [text, way, offered](QWidget* dialog) {
        QLineEdit* field = NameField(dialog);
        ASSERT_NE(field, nullptr);
        if (offered != nullptr) {
            *offered = field->text();
        }
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        TypeText(field, text);
        LeaveDialog(dialog, way);
    };
}

// What the Top 10 dialog showed when it was open.
struct Top10Seen {
    bool Opened = false;
    QRect OkButton;
    std::string FirstName;
    int32_t FirstMoves = 0;
    std::string SavedName; // the first row as the file held it at that moment
    int32_t SavedMoves = 0;
    QRect Frame;  // outer, with the window system's frame
    QRect Client; // inside the frame, in screen coordinates
    QImage Picture;
};

ModalAction LookAtTop10(Top10Seen* seen) {
    return [seen](QWidget* dialog) {
        seen->Opened = true;
        auto* ok = dialog->findChild<QPushButton*>();
        seen->OkButton = ok != nullptr ? ok->geometry() : QRect();
        const ResultEntry& first = ResultsTable.Rows[Game.Level - LowestLevel][0];
        seen->FirstName = std::string(EntryName(first));
        seen->FirstMoves = first.Moves;
        ResultsTableBlock shown = ResultsTable;
        LoadResults();
        const ResultEntry& saved = ResultsTable.Rows[Game.Level - LowestLevel][0];
        seen->SavedName = std::string(EntryName(saved));
        seen->SavedMoves = saved.Moves;
        ResultsTable = shown;
        seen->Frame = dialog->frameGeometry();
        seen->Client = dialog->geometry();
        seen->Picture = dialog->grab().toImage();
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

class EndOfGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        ResultsPath = (Folder.path() + "/foxres.dat").toStdString();
        // As at the deal of a game: an empty table and an empty file to save into.
        LoadResults();
        PlayerName[0] = '\0';
        Game.Busy = 0;
    }

    // A game of moves moves at level 9 whose last fox has just been caught and whose board
    // has settled: the next tick of the cell timer ends it.
    static void FinishGame(int32_t moves) {
        SetUpSettledWin(9, moves);
        OnCellTimer();
    }

    QTemporaryDir Folder;
};

TEST_F(EndOfGameTest, WonGameWithAPlaceAsksTheNameStoresItSavesAndShowsTheTop10) {
    Top10Seen seen;
    bool fieldFocused = false;
    QString offered = QStringLiteral("unset");
    WhenModalOpens(QStringLiteral("Enter your name"), [&](QWidget* dialog) {
        fieldFocused = dialog->focusWidget() == NameField(dialog);
        WhenModalOpens(QStringLiteral("Top 10"), LookAtTop10(&seen));
        TypeName(QStringLiteral("Alice"), Leave::Enter, &offered)(dialog);
    });

    FinishGame(20);

    EXPECT_TRUE(fieldFocused);
    EXPECT_EQ(offered, QString());
    EXPECT_STREQ(PlayerName, "Alice");
    ASSERT_TRUE(seen.Opened);
    EXPECT_EQ(seen.FirstName, "Alice");
    EXPECT_EQ(seen.FirstMoves, 20);
    // Saved before the table is shown.
    EXPECT_EQ(seen.SavedName, "Alice");
    EXPECT_EQ(seen.SavedMoves, 20);
    // 320 wide and the caption's height plus 290 high on the outside, centred on the
    // primary screen.
    int caption =
        (seen.Client.top() - seen.Frame.top()) - (seen.Frame.bottom() - seen.Client.bottom());
    EXPECT_EQ(seen.Frame.size(), QSize(320, caption + 290));
    QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(seen.Frame.topLeft(),
              QPoint((screen.width() - 320) / 2, (screen.height() - caption - 290) / 2));
    EXPECT_EQ(seen.OkButton.left(), 160 - seen.OkButton.width() / 2);
    EXPECT_EQ(seen.OkButton.top(), 250);
    EXPECT_EQ(Game.Busy, 0);

    // What was written is what a later run reads back.
    ResetResults();
    LoadResults();
    const ResultEntry& first = ResultsTable.Rows[9 - LowestLevel][0];
    EXPECT_EQ(std::string(EntryName(first)), "Alice");
    EXPECT_EQ(first.Moves, 20);
}

TEST_F(EndOfGameTest, EveryWayOutOfTheNameDialogRecordsTheFieldsText) {
    struct Case {
        Leave Way;
        const char* Typed;
        const char* What;
    };
    const Case cases[] = {{Leave::OkButton, "Bea", "OK button"},
                          {Leave::Enter, "Cy", "Enter"},
                          {Leave::Escape, "Dot", "Escape"},
                          {Leave::CloseBox, "Eve", "close box"},
                          {Leave::Escape, "", "Escape on an empty field"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ResetResults();
        std::strcpy(PlayerName, "Old");
        Top10Seen seen;
        WhenModalOpens(QStringLiteral("Enter your name"), [&](QWidget* dialog) {
            WhenModalOpens(QStringLiteral("Top 10"), LookAtTop10(&seen));
            TypeName(QString::fromUtf8(c.Typed), c.Way)(dialog);
        });
        FinishGame(50);
        EXPECT_STREQ(PlayerName, c.Typed);
        EXPECT_TRUE(seen.Opened);
        EXPECT_EQ(seen.FirstName, c.Typed);
    }
}

TEST_F(EndOfGameTest, LongNamesAreCutTo62Characters) {
    struct Case {
        QString Typed;
        std::string Stored;
        const char* What;
    };
    std::string seventy;
    for (int i = 0; i < 70; ++i) {
        seventy += static_cast<char>('a' + i % 26);
    }
    const Case cases[] = {
        {QString::fromStdString(seventy), seventy.substr(0, 62), "70 characters"},
        {QString(70, QChar(0x00E9)), std::string(62, '\xE9'), "70 accented letters"},
        {QString(61, QChar('x')) + QStringLiteral("🦊y"), std::string(61, 'x') + "?",
         "an emoji as the 62nd"},
        {QString(62, QChar('x')) + QStringLiteral("é"), std::string(62, 'x'), "an accented 63rd"},
        {QStringLiteral("Zoë & €"), "Zo\xEB & \x80", "short, with any characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ResetResults();
        Top10Seen seen;
        WhenModalOpens(QStringLiteral("Enter your name"), [&](QWidget* dialog) {
            WhenModalOpens(QStringLiteral("Top 10"), LookAtTop10(&seen));
            TypeName(c.Typed, Leave::OkButton)(dialog);
        });
        FinishGame(30);
        EXPECT_EQ(std::string(PlayerName), c.Stored);
        EXPECT_EQ(seen.FirstName, c.Stored);
    }
}

TEST_F(EndOfGameTest, SecondGameThatEntersOffersTheFirstName) {
    Top10Seen first;
    WhenModalOpens(QStringLiteral("Enter your name"), [&](QWidget* dialog) {
        WhenModalOpens(QStringLiteral("Top 10"), LookAtTop10(&first));
        TypeName(QStringLiteral("Fay ü"), Leave::Enter)(dialog);
    });
    FinishGame(40);

    Top10Seen second;
    QString offered;
    WhenModalOpens(QStringLiteral("Enter your name"), [&](QWidget* dialog) {
        offered = NameField(dialog)->text();
        WhenModalOpens(QStringLiteral("Top 10"), LookAtTop10(&second));
        LeaveDialog(dialog, Leave::Enter);
    });
    FinishGame(35);

    EXPECT_EQ(offered, QStringLiteral("Fay ü"));
    const ResultEntry* table = ResultsTable.Rows[9 - LowestLevel];
    EXPECT_EQ(std::string(EntryName(table[0])), "Fay \xFC");
    EXPECT_EQ(table[0].Moves, 35);
    EXPECT_EQ(table[1].Moves, 40);
}

TEST_F(EndOfGameTest, HundredMovesInAnEmptyTableShowsGameOverAndNothingElse) {
    bool sawBox = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    WhenModalOpens(QStringLiteral("Game Over..."), [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        sawBox = true;
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        QTest::keyClick(box, Qt::Key_Return);
    });
    FinishGame(100);
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(text, QStringLiteral("Game Over"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(std::filesystem::file_size(ResultsPath), 0u); // nothing saved
    for (const ResultEntry& row : ResultsTable.Rows[9 - LowestLevel]) {
        EXPECT_EQ(row.Moves, EmptyRowMoves);
    }
    EXPECT_EQ(Game.GameOver, 1); // recorded once: the next tick asks nothing
    OnCellTimer();
}

// The table as it reaches the screen: every cell edged and every text box written in.
TEST_F(EndOfGameTest, Top10DialogPaintsEveryRowOfAnEmptyTable) {
    Game.Level = 7;
    Top10Seen seen;
    WhenModalOpens(QStringLiteral("Top 10"), LookAtTop10(&seen));
    ShowTop10();
    ASSERT_TRUE(seen.Opened);
    const QImage& picture = seen.Picture;
    ASSERT_FALSE(picture.isNull());
    QRgb background = picture.pixel(5, 5);
    auto inkIn = [&](QRect box) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (picture.pixel(x, y) != background) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        int y = 10 + 23 * i;
        // The edges: light on the top-left corner, dark on the bottom-right.
        EXPECT_NE(picture.pixel(10, y), background);
        EXPECT_NE(picture.pixel(239, y + 19), background);
        EXPECT_NE(picture.pixel(250, y), background);
        EXPECT_NE(picture.pixel(299, y + 19), background);
        EXPECT_TRUE(inkIn(QRect(QPoint(16, y + 3), QPoint(33, y + 19)))) << "rank";
        EXPECT_TRUE(inkIn(QRect(QPoint(44, y + 3), QPoint(200, y + 19)))) << "name";
        EXPECT_TRUE(inkIn(QRect(QPoint(256, y + 3), QPoint(292, y + 21)))) << "moves";
        // Between the cells nothing is drawn.
        EXPECT_FALSE(inkIn(QRect(QPoint(242, y + 2), QPoint(247, y + 18)))) << "gap";
    }
    EXPECT_TRUE(inkIn(QRect(QPoint(10, 251), QPoint(49, 274)))) << "Fox:";
    EXPECT_TRUE(inkIn(QRect(QPoint(55, 251), QPoint(89, 274)))) << "level";
}

} // namespace

namespace {

// The name box of rank 1 in the Top 10's client area, above the bottom line of its edge.
const QRect FirstNameBox(34, 12, 216 - 34, 29 - 12);

// What the name box must show for text: Qt's own drawing of it, in the dialog's font,
// colours, flags and ellipsis, with no decoding of bytes on the way.
QImage NameBoxShowing(const QString& text, QRgb background) {
    QImage image(FirstNameBox.size(), QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    painter.setFont(LayerFont(GameFont));
    QRect box(0, 0, 216 - 34, 20); // the text box, 20 high: the crop leaves out its foot
    QString shown = QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    return image;
}

TEST_F(EndOfGameTest, TypedNamesAreStoredAsWindows1252AndShownAsTyped) {
    QString accented;
    std::string accentedBytes;
    QString accentedShown;
    const QString letters = QStringLiteral("ÉèÜøŁçÅ");
    for (int i = 0; i < 70; ++i) {
        accented += letters[i % letters.size()];
    }
    for (int i = 0; i < 62; ++i) {
        QChar c = letters[i % letters.size()];
        QChar fit = c == QChar(0x0141) ? QChar('L') : c;
        accentedBytes += static_cast<char>(fit.unicode());
        accentedShown += fit;
    }
    const struct {
        QString Typed;
        std::string Bytes;
        QString Shown;
    } cases[] = {
        {QStringLiteral("Zoë ærø €5"),
         "Zo\xEB \xE6r\xF8 \x80"
         "5",
         QStringLiteral("Zoë ærø €5")},
        {QStringLiteral("Łukasz"), "Lukasz", QStringLiteral("Lukasz")},
        {accented, accentedBytes, accentedShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        ResetResults();
        Top10Seen seen;
        WhenModalOpens(QStringLiteral("Enter your name"), [&](QWidget* dialog) {
            WhenModalOpens(QStringLiteral("Top 10"), LookAtTop10(&seen));
            TypeName(c.Typed, Leave::Enter)(dialog);
        });
        FinishGame(25);
        EXPECT_EQ(std::string(PlayerName), c.Bytes);
        EXPECT_EQ(seen.SavedName, c.Bytes); // in the file as it was saved
        ASSERT_FALSE(seen.Picture.isNull());
        QImage shown = seen.Picture.copy(FirstNameBox).convertToFormat(QImage::Format_RGB32);
        QRgb background = seen.Picture.pixel(5, 5);
        EXPECT_EQ(shown, NameBoxShowing(c.Shown, background));
        EXPECT_NE(shown, NameBoxShowing(QString(), background)) << "nothing was drawn";
    }
}

} // namespace
