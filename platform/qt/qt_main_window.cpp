// The main window on Qt: a frameless, always-on-top widget whose events go to the shell.
#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/platform.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_layer.h"
#include "shell/main_window.h"

namespace {

bool ActingButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton;
}

class GameWindow : public QWidget {
  public:
    GameWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        // Every pixel comes from the back buffer, so the window never erases anything.
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Where a compositor shows the window, an alpha channel, transparent where the skin
        // has its key colour: one that ignores the shape (Wayland's do) still shows the
        // outline. Elsewhere an opaque window, which the shape alone cuts. The choice holds
        // for the window's life: the shape is set either way, so a compositor that starts
        // or stops later still shows the same outline and the same pixels.
        setAttribute(Qt::WA_TranslucentBackground, WantsTranslucentWindow());
        setMouseTracking(true);
        // The window itself takes the keys: it has no child to hand them to.
        setFocusPolicy(Qt::StrongFocus);
    }

    // What has been marked for painting and not painted yet, as UpdateNow needs to know.
    QRegion Pending;

    // Marks area for painting. The paint is asked for once the current event has been
    // handled, so that the marks of one event become one paint.
    void Mark(const QRect& area) {
        Pending += area;
        if (!FlushQueued) {
            FlushQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    FlushQueued = false;
                    Flush(false);
                },
                Qt::QueuedConnection);
        }
    }

    // Asks for a paint of what is marked, at once or from the event loop.
    void Flush(bool now) {
        if (Pending.isEmpty()) {
            return;
        }
        if (now) {
            repaint(Pending);
        } else {
            update(Pending);
        }
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        Pending -= event->region();
        QPainter painter(this);
        PaintSurface surface{&painter, event->region()};
        OnPaint(&surface);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (!ActingButton(event->button()) || Moving) {
            return;
        }
        // A press on a caption point drags the window and never reaches the game. The hit
        // test takes the press's own position: by the time Qt hands the press over the
        // pointer may have gone on, over the board or a button.
        const QPoint pressedAt = event->position().toPoint();
        if (HitTest(Point{pressedAt.x(), pressedAt.y()}) == HitCaption) {
            BeginMove(event);
            return;
        }
        OnPointerPress(Point{pressedAt.x(), pressedAt.y()});
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        PointerAway = false;
        QPoint global = event->globalPosition().toPoint();
        if (Moving) {
            move(global - MoveOffset);
            return;
        }
        QPoint local = event->position().toPoint();
        OnPointerMove(Point{local.x(), local.y()});
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!ActingButton(event->button())) {
            return;
        }
        if (Moving) {
            Moving = (event->buttons() & (Qt::LeftButton | Qt::RightButton)) != 0;
            return;
        }
        // The release acts where it happened: the pointer may have gone on since.
        const QPoint releasedAt = event->position().toPoint();
        OnPointerRelease(Point{releasedAt.x(), releasedAt.y()});
    }

    void keyPressEvent(QKeyEvent* event) override {
        GameKey key;
        // A held key probes once: the repeats of an Enter that closed a dialog are not a
        // probe of the board behind it.
        if (GameKeyOf(event, &key) && ((key == KeyProbe && event->isAutoRepeat()) || OnKey(key))) {
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    // Tab and Backtab are keys of no game here, not a move of the focus out of the window.
    bool focusNextPrevChild(bool) override { return false; }

    void enterEvent(QEnterEvent*) override { PointerAway = false; }
    void leaveEvent(QEvent*) override { PointerAway = true; }

    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (!Destroyed) {
            Destroyed = true;
            OnDestroy();
        }
    }

  public:
    // Whether the pointer has left the window since it last moved over it.
    bool PointerAway = false;

  private:
    // The window manager moves the window when it can; without one (or when it declines)
    // the window follows the pointer itself, keeping the offset of the press.
    void BeginMove(QMouseEvent* event) {
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
            return;
        }
        Moving = true;
        MoveOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }

    bool Moving = false;
    QPoint MoveOffset;
    bool Destroyed = false;
    bool FlushQueued = false;
};

QPointer<GameWindow> Window;

} // namespace

QWidget* MainWindowWidget() {
    return Window.data();
}

// A widget is always made; the window system's own failures show up later, when it is shown.
bool CreatePlatformWindow(const char* className, const char* title) {
    delete Window.data();
    Window = new GameWindow;
    Window->setObjectName(LayerText(className));
    Window->setWindowTitle(LayerText(title));
    // Until the skin sizes it the window is as small as X allows (a window of 0 x 0 would
    // be given a default size of its own when shown).
    Window->setGeometry(0, 0, 1, 1);
    WatchPointer(Window);
    WatchReader(Window);
    return true;
}

Size PrimaryScreenSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return Size{0, 0};
    }
    QSize size = screen->geometry().size();
    return Size{size.width(), size.height()};
}

void PlaceMainWindow(Point position, Size size) {
    if (Window == nullptr) {
        return;
    }
    Window->setFixedSize(size.Width, size.Height);
    // The position is on the primary screen, as on Windows, where that screen's top-left is
    // (0, 0); on a desktop of several screens X may put it anywhere.
    QScreen* screen = QGuiApplication::primaryScreen();
    QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint(0, 0);
    Window->move(origin + QPoint(position.X, position.Y));
    Window->raise();
}

Rect MainWindowScreenRect() {
    if (Window == nullptr) {
        return Rect{0, 0, 0, 0};
    }
    QRect r = Window->frameGeometry();
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void ShowMainWindow() {
    if (Window != nullptr) {
        Window->show();
    }
}

Point PointerPosition() {
    if (Window == nullptr) {
        return Point{0, 0};
    }
    // A Wayland client learns where the pointer is only while it is over its own windows:
    // once it has left, the last place it was seen is no answer, and the game is told it is
    // outside (so a button it left from goes back to normal, as the cell timer expects).
    // Otherwise the window's own events say where it is, while they can (on X, asking the
    // server is a round trip).
    QPoint global;
    if (!LastKnownPointer(&global)) {
        if (Window->PointerAway &&
            QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            return Point{-1, -1};
        }
        global = QCursor::pos();
    }
    QPoint p = Window->mapFromGlobal(global);
    return Point{p.x(), p.y()};
}

// Between a press in the window and its release Qt delivers every pointer event to the
// window (its implicit grab), which is all the capture the game needs.
void CapturePointer() {}
void ReleasePointer() {}

void RequestRepaint(const Rect* area) {
    if (Window == nullptr) {
        return;
    }
    Window->Mark(area == nullptr ? Window->rect() : ToQRect(*area));
}

void UpdateNow() {
    // Paints what is marked, before returning; only that part reaches the screen.
    if (Window != nullptr && Window->isVisible() && !Window->Pending.isEmpty()) {
        Window->Flush(true);
    }
}
