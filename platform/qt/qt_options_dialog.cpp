// The Options dialog on Qt: a QDialog laid out from its template in dialog units.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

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
    QSpinBox* field = Place(&dialog, DialogUnitRect(80, 20, 37, 13), new QSpinBox);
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
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    CentreDialog(&dialog, DialogArea::WorkArea);
    field->setFocus();
    field->selectAll();
    if (dialog.exec() != QDialog::Accepted) {
        return OptionsAnswer{OptionsCancelled, level};
    }
    // A field whose text is no whole number within the range gives no level.
    if (!field->hasAcceptableInput()) {
        return OptionsAnswer{OptionsNoLevel, level};
    }
    return OptionsAnswer{OptionsChosen, static_cast<int32_t>(field->value())};
}
