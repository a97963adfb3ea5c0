// The Options dialog on Qt: a QDialog laid out from its template in dialog units.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/platform.h"
#include "platform/posix/level_field.h"
#include "platform/qt/qt_layer.h"

namespace {

int32_t LevelIn(const QString& text, int32_t low, int32_t high, bool* found) {
    const QByteArray bytes = text.toUtf8();
    int32_t level = 0;
    *found = LevelInField(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                          low, high, &level);
    return level;
}

// The level's field and its up-down, which hold what the player typed until OK reads it,
// as the Windows edit and up-down do: any text may be typed, and neither leaving the field
// nor Enter puts back the last level it showed (QSpinBox's own correction), so an emptied
// field gives no level instead of the one typed before. The arrows step from the level the
// field shows, or from the last one it showed.
class LevelField : public QSpinBox {
  public:
    QString Typed() const { return lineEdit()->text(); }
    QValidator::State validate(QString& text, int&) const override {
        bool found = false;
        LevelIn(text, minimum(), maximum(), &found);
        return found ? QValidator::Acceptable : QValidator::Intermediate;
    }
    int valueFromText(const QString& text) const override {
        bool found = false;
        int level = LevelIn(text, minimum(), maximum(), &found);
        return found ? level : value();
    }

  protected:
    void focusOutEvent(QFocusEvent* event) override {
        QCoreApplication::sendEvent(lineEdit(), event);
        QWidget::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore(); // the dialog's default button, OK
            return;
        }
        QSpinBox::keyPressEvent(event);
    }
};

struct CheckBoxItem {
    const char* Text;
    int X, Y, Width, Height;
};
// Always disabled: they stand for features the game does not have.
const CheckBoxItem CheckBoxes[] = {
    {"Animation", 10, 10, 47, 10}, {"Midi Music", 10, 30, 49, 10}, {"Sound", 10, 50, 37, 10}};

template <typename Control> Control* Place(QDialog* dialog, QRect where, Control* control) {
    control->setParent(dialog);
    control->setGeometry(where);
    return control;
}

// A label or check box at its template position, made larger where the desktop's font
// needs more room than the template's 8-point font did, so no text is cut off.
template <typename Control> Control* PlaceText(QDialog* dialog, QRect where, Control* control) {
    where.setSize(where.size().expandedTo(control->sizeHint()));
    return Place(dialog, where, control);
}

} // namespace

OptionsAnswer RunOptionsDialog(int32_t low, int32_t high, int32_t level) {
    QDialog dialog(MainWindowWidget(), DialogWindowFlags());
    dialog.setWindowTitle(QStringLiteral("Options"));
    dialog.setFixedSize(DialogUnitsToPixelsX(142), DialogUnitsToPixelsY(95));

    // Created in the template's order, which is also the tab order.
    PlaceText(&dialog, DialogUnitRect(90, 5, 25, 8), new QLabel(QStringLiteral("Level:")));
    // The number field and its up-down in one control, right-aligned like the template's.
    LevelField* field = Place(&dialog, DialogUnitRect(80, 20, 37, 13), new LevelField);
    field->setAlignment(Qt::AlignRight);
    field->setRange(low, high);
    field->setValue(level);
    QPushButton* ok =
        Place(&dialog, DialogUnitRect(15, 75, 50, 14), new QPushButton(QStringLiteral("OK")));
    ok->setDefault(true);
    QPushButton* cancel =
        Place(&dialog, DialogUnitRect(75, 75, 50, 14), new QPushButton(QStringLiteral("Cancel")));
    for (const CheckBoxItem& item : CheckBoxes) {
        QCheckBox* box = PlaceText(&dialog, DialogUnitRect(item.X, item.Y, item.Width, item.Height),
                                   new QCheckBox(QString::fromLatin1(item.Text)));
        box->setEnabled(false);
    }
    // The field's text as OK found it (OK by the button, Enter or its mnemonic).
    QString typed;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        typed = field->Typed();
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    CentreDialog(&dialog, DialogArea::WorkArea);
    field->setFocus();
    field->selectAll();
    if (dialog.exec() != QDialog::Accepted) {
        return OptionsAnswer{OptionsCancelled, level};
    }
    // A field whose text is no whole number within the range gives no level.
    bool found = false;
    const int32_t chosen = LevelIn(typed, low, high, &found);
    return found ? OptionsAnswer{OptionsChosen, chosen} : OptionsAnswer{OptionsNoLevel, level};
}
