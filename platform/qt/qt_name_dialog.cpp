// The name dialog "Enter your name" on Qt: one field, one OK, and every way out keeps the text.
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

// The length of the longest start of text that fits limit bytes and ends between two
// UTF-8 characters: a cut never leaves the lead byte of a character without its tail.
size_t Utf8FitLength(const QByteArray& text, size_t limit) {
    size_t length = static_cast<size_t>(text.size());
    if (length <= limit) {
        return length;
    }
    length = limit;
    while (length > 0 &&
           (static_cast<unsigned char>(text[static_cast<qsizetype>(length)]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

// Writes the field's text into name as UTF-8, cut to capacity - 1 bytes, and ends it.
void TakeText(const QString& text, char* name, size_t capacity) {
    QByteArray bytes = text.toUtf8();
    // A typed U+0000 would end the name early anyway; cut there so nothing follows it.
    qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) {
        bytes.truncate(zero);
    }
    size_t length = Utf8FitLength(bytes, capacity - 1);
    std::memcpy(name, bytes.constData(), length);
    name[length] = '\0';
}

} // namespace

void RunNameDialog(char* name, size_t capacity) {
    if (name == nullptr || capacity == 0) {
        return;
    }
    QDialog dialog(MainWindowWidget(), Qt::Dialog | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint |
                                           Qt::MSWindowsFixedSizeDialogHint);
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
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        dialog.move(screen->availableGeometry().center() -
                    QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    field->setFocus();

    // OK and Enter accept; Escape and the close box reject. Either way the text is taken.
    dialog.exec();
    TakeText(field->text(), name, capacity);
}
