// The main window on Qt: a frameless, always-on-top widget whose events go to MainWindowProc.
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "shell/main_window.h"
#include "skin/painter.h"

namespace {

// The press and release messages of the two buttons that act; the others are ignored.
bool ButtonMessages(Qt::MouseButton button, MainMessage* down, MainMessage* up) {
    if (button == Qt::LeftButton) {
        *down = MsgLeftDown;
        *up = MsgLeftUp;
        return true;
    }
    if (button == Qt::RightButton) {
        *down = MsgRightDown;
        *up = MsgRightUp;
        return true;
    }
    return false;
}

// While a press is hit-tested, the pointer's position is the press's own. The window system
// decides a caption drag at the moment of the press; Qt hands the press over later, and by
// then the pointer may have gone on, over the board or a button.
const QPoint* PressPosition = nullptr;

MainWindowResult Deliver(MainMessage message, uint32_t wParam = 0, Point point = Point{0, 0},
                         PaintSurface* surface = nullptr) {
    return MainWindowProc(message, wParam, point, surface);
}

class GameWindow : public QWidget {
  public:
    GameWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        // Every pixel comes from the back buffer, so the window never erases anything.
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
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

    // Asks for a paint of what is marked, at once or from the event loop, leaving out what
    // would reach the screen unchanged: a board whose cells rest repaints every tick, and
    // sending the same pixels to the display server 20 times a second is wasted work for
    // both. The frame is still composed whole each time; only the copy is spared.
    void Flush(bool now) {
        Pending = ChangedPart(Pending);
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
        PaintSurface surface{&painter};
        Deliver(MsgPaint, 0, Point{0, 0}, &surface);
        RememberShown(event->region());
    }

    void mousePressEvent(QMouseEvent* event) override {
        MainMessage down;
        MainMessage up;
        if (!ButtonMessages(event->button(), &down, &up) || Moving) {
            return;
        }
        // A press on a caption point drags the window and never reaches the game.
        const QPoint pressedAt = event->globalPosition().toPoint();
        PressPosition = &pressedAt;
        const bool caption = Deliver(MsgHitTest).Value == HitCaption;
        PressPosition = nullptr;
        if (caption) {
            BeginMove(event);
            return;
        }
        Deliver(down);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QPoint global = event->globalPosition().toPoint();
        if (Moving) {
            move(global - MoveOffset);
            return;
        }
        QPoint local = event->position().toPoint();
        Deliver(MsgPointerMove, 0, Point{local.x(), local.y()});
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        MainMessage down;
        MainMessage up;
        if (!ButtonMessages(event->button(), &down, &up)) {
            return;
        }
        if (Moving) {
            Moving = (event->buttons() & (Qt::LeftButton | Qt::RightButton)) != 0;
            return;
        }
        Deliver(up);
    }

    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (!Destroyed) {
            Destroyed = true;
            Deliver(MsgDestroy);
        }
    }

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

    // The part of marked whose pixels differ from what the window shows. The counters are
    // written over the window rather than into the frame, so where they lie the marked
    // part always counts as changed; so does all of it before the first paint.
    QRegion ChangedPart(const QRegion& marked) {
        const CoreImage& frame = BackBuffer;
        if (marked.isEmpty() || frame.Pixels == nullptr ||
            Shown.size() != static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height)) {
            return marked;
        }
        ComposeFrame(); // the frame as the next paint will show it
        QRegion counters =
            QRegion(ToQRect(MovesTextRect)) + ToQRect(MovesDrawRect) + ToQRect(FoxesLeftRect);
        QRegion changed = marked & counters;
        const QRect whole(0, 0, frame.Width, frame.Height);
        for (const QRect& area : marked) {
            changed += ChangedBox(area & whole);
        }
        return changed;
    }

    // The smallest rectangle within box holding every pixel of the frame that differs
    // from the screen; empty when none does.
    QRect ChangedBox(const QRect& box) const {
        const CoreImage& frame = BackBuffer;
        int left = box.right() + 1;
        int right = box.left() - 1;
        int top = box.bottom() + 1;
        int bottom = box.top() - 1;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(frame.Width);
            const uint32_t* now = frame.Pixels + row;
            const uint32_t* was = Shown.data() + row;
            // Most rows are unchanged, and a whole-row compare is the quick way to say so.
            if (std::memcmp(now + box.left(), was + box.left(),
                            static_cast<size_t>(box.width()) * sizeof(uint32_t)) == 0) {
                continue;
            }
            int x = box.left();
            while (x <= box.right() && now[x] == was[x]) {
                ++x;
            }
            if (x > box.right()) {
                continue;
            }
            int last = box.right();
            while (now[last] == was[last]) {
                --last;
            }
            left = std::min(left, x);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
        return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // Keeps what a paint has just put on screen from the frame it presented.
    void RememberShown(const QRegion& painted) {
        const CoreImage& frame = BackBuffer;
        if (frame.Pixels == nullptr) {
            Shown.clear();
            return;
        }
        const size_t pixels = static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height);
        if (Shown.size() != pixels) {
            // No frame pixel has its top byte set, so these never compare equal.
            Shown.assign(pixels, 0xFF000000u);
        }
        const QRect whole(0, 0, frame.Width, frame.Height);
        for (const QRect& area : painted) {
            QRect box = area & whole;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(frame.Width) +
                                  static_cast<size_t>(box.left());
                std::memcpy(Shown.data() + at, frame.Pixels + at,
                            static_cast<size_t>(box.width()) * sizeof(uint32_t));
            }
        }
    }

    bool Moving = false;
    QPoint MoveOffset;
    bool Destroyed = false;
    bool FlushQueued = false;
    // The frame's pixels as the window shows them, as far as paints have put them there.
    std::vector<uint32_t> Shown;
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
    QPoint p = Window->mapFromGlobal(PressPosition != nullptr ? *PressPosition : QCursor::pos());
    return Point{p.x(), p.y()};
}

// Between a press in the window and its release Qt delivers every pointer event to the
// window (its implicit grab), which is all the capture the game needs.
void CapturePointer() {}
void ReleasePointer() {}

void RequestRepaint(const Rect* area, bool) {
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
