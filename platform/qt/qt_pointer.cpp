// Where the pointer is, told by the main window's own events: on X, asking the server is a
// round trip, and a tick that needs the pointer would make one every 50 ms.
#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/qt/qt_layer.h"

namespace {

// The pointer's last position on the screen as the main window's events carried it, while
// it is known not to have moved without the window hearing of it. Mouse tracking is on, so
// every move over the window arrives; a leave, or the window moving, showing or hiding, or
// a dialog blocking it, ends that knowledge until the next event with a position.
class PointerWatcher : public QObject {
  public:
    explicit PointerWatcher(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool Known = false;
    QPoint Global;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            Learn(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::Enter:
            Learn(static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
            Known = false;
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void Learn(QPoint global) {
        Known = true;
        Global = global;
    }
};

// A child of the window it watches, so it goes with it.
QPointer<PointerWatcher> Watcher;

} // namespace

void WatchPointer(QWidget* window) {
    Watcher = window != nullptr ? new PointerWatcher(window) : nullptr;
}

// While a popup menu or a dialog has the pointer, the window hears nothing of its moves.
bool LastKnownPointer(QPoint* global) {
    if (Watcher == nullptr) {
        return false;
    }
    if (QApplication::activePopupWidget() != nullptr ||
        QApplication::activeModalWidget() != nullptr) {
        Watcher->Known = false;
    }
    if (Watcher->Known) {
        *global = Watcher->Global;
    }
    return Watcher->Known;
}
