// Message boxes on Qt: a modal QMessageBox owned by the main window.
#include <QMessageBox>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

MessageAnswer ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    bool question = kind == MessageQuestionYesNo;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information, LayerText(caption),
                    LayerText(text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    MainWindowWidget());
    box.setWindowFlags(DialogWindowFlags());
    box.setDefaultButton(question ? QMessageBox::Yes : QMessageBox::Ok);
    int answer = box.exec();
    if (!question) {
        return AnswerOk;
    }
    // Escape or the close box count as No: only Yes goes on.
    return answer == QMessageBox::Yes ? AnswerYes : AnswerNo;
}
