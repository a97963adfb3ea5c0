// The name dialog "Enter your name" on Qt: one field, one OK, and every way out keeps the text.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/windows_1252.h"
#include "platform/qt/qt_layer.h"

namespace {

// Writes the field's text into name as Windows-1252, at most capacity - 1 characters, one
// byte each, and ends it. Composed first, so that a letter typed with a separate accent
// stays one letter with it.
void TakeText(const QString& text, char* name, size_t capacity) {
    QByteArray utf8 = text.normalized(QString::NormalizationForm_C).toUtf8();
    Utf8ToWindows1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), name,
                      capacity);
}

} // namespace

void RunNameDialog(char* name, size_t capacity) {
    if (name == nullptr || capacity == 0) {
        return;
    }
    QDialog dialog(MainWindowWidget(), DialogWindowFlags());
    dialog.setWindowTitle(QStringLiteral("Enter your name"));
    dialog.setFixedSize(DialogUnitsToPixelsX(197), DialogUnitsToPixelsY(52));

    // In the template's order: the button first, then the field.
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(DialogUnitRect(73, 28, 50, 14));
    ok->setDefault(true);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("name"));
    field->setGeometry(DialogUnitRect(10, 5, 180, 14));
    field->setMaxLength(32767); // no limit of its own: the text is cut when it is taken
    field->setText(LayerText(std::string(name, strnlen(name, capacity)).c_str()));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    CentreDialog(&dialog, DialogArea::WorkArea);
    field->setFocus();

    // OK and Enter accept; Escape and the close box reject. Either way the text is taken.
    dialog.exec();
    TakeText(field->text(), name, capacity);
}
