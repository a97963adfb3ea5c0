// Input from a file, for the end-to-end runs on desktops where nothing outside the program
// can send it (a headless Wayland compositor). Inert unless QUENMIRE_TEST_INPUT names a file,
// and built only into the test build (QUENMIRE_TEST_HOOKS): a player's game never polls it.
//
// The file is read as it grows, one command a line, each run once in order:
//   click X Y    a left click at (X, Y) of the main window
//   move X Y     the pointer moved to (X, Y) of the main window
//   leave        the pointer gone from the main window
//   key NAME     Escape or Return, to the open menu, else the modal dialog, else the window
// Anything else is skipped. The events go through Qt's own input path, the one its test
// library uses, so modality, menus and the pointer's position behave as for real input.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_input.h"

QT_BEGIN_NAMESPACE
// Exported by Qt GUI for the test library.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace {

constexpr int PollMs = 50;
constexpr qint64 LongestLine = 256;

QString Source;
qint64 Done = 0; // bytes of the file already run
int Clock = 0;   // the events' time stamps, far enough apart that no two clicks pair up

void Mouse(QWindow* window, QPoint at, QEvent::Type type, Qt::MouseButtons state,
           Qt::MouseButton button) {
    Clock += 1000;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), state, button, type, Qt::NoModifier,
                        Clock);
}

QWindow* MainHandle() {
    QWidget* window = MainWindowWidget();
    return window != nullptr ? window->windowHandle() : nullptr;
}

void Pointer(int x, int y, bool click) {
    QWindow* handle = MainHandle();
    if (handle == nullptr) {
        return;
    }
    const QPoint at(x, y);
    Mouse(handle, at, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    if (click) {
        Mouse(handle, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        Mouse(handle, at, QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
    }
}

void Leave() {
    if (QWidget* window = MainWindowWidget()) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window, &leave);
    }
}

void Key(const QByteArray& name) {
    const int key = name == "Escape" ? Qt::Key_Escape : name == "Return" ? Qt::Key_Return : 0;
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) {
        target = QApplication::activeModalWidget();
    }
    if (target == nullptr) {
        target = MainWindowWidget();
    }
    if (key == 0 || target == nullptr) {
        return;
    }
    // To the control that has the focus in that window, as the keyboard would. Only the
    // press: it is what acts, and it may close the window a release would go to.
    QWidget* focus = target->focusWidget() != nullptr ? target->focusWidget() : target;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
}

void Run(const QByteArray& line) {
    const QList<QByteArray> words = line.simplified().split(' ');
    bool okX = false;
    bool okY = false;
    if (words.size() == 3 && (words[0] == "click" || words[0] == "move")) {
        const int x = words[1].toInt(&okX);
        const int y = words[2].toInt(&okY);
        if (okX && okY) {
            Pointer(x, y, words[0] == "click");
        }
    } else if (words.size() == 1 && words[0] == "leave") {
        Leave();
    } else if (words.size() == 2 && words[0] == "key") {
        Key(words[1]);
    }
}

// Runs the next complete line, if there is one; a line still being written waits. The line
// runs from the event loop, not from the timer: a click may open a modal dialog, whose loop
// must go on polling for the lines that answer it, and Qt does not fire a timer again while
// its handler runs.
void Poll() {
    QFile file(Source);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(Done)) {
        return;
    }
    const QByteArray added = file.read(LongestLine);
    const qsizetype end = added.indexOf('\n');
    if (end >= 0) {
        Done += end + 1;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [line = added.left(end)] { Run(line); },
            Qt::QueuedConnection);
    } else if (added.size() == LongestLine) {
        Done += added.size(); // no command is this long: passed over, a piece at a time
    }
}

} // namespace

void StartTestInput() {
    const char* path = std::getenv("QUENMIRE_TEST_INPUT");
    if (path == nullptr || path[0] == '\0' || QCoreApplication::instance() == nullptr ||
        !Source.isEmpty()) {
        return;
    }
    Source = QString::fromLocal8Bit(path);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] { Poll(); });
    timer->start(PollMs);
}
