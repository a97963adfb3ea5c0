// The About box on Qt: dialog 101, its fireworks control, the posted ticks and the threads.
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <mutex>
#include <thread>

#include "about/about_dialog.h"
#include "platform/platform.h"
#include "platform/posix/posix_thread.h"
#include "platform/qt/qt_layer.h"

namespace {

// The layer's own event type, in the part of the range Qt leaves to applications; it plays
// the part of the private tick message.
const QEvent::Type AboutTickType = static_cast<QEvent::Type>(QEvent::registerEventType());

// One tick for the dialog of one showing. Posted events of this type are neither merged
// nor dropped by Qt: each one that is delivered is one step.
class AboutTickEvent : public QEvent {
  public:
    explicit AboutTickEvent(uint32_t showing) : QEvent(AboutTickType), Showing(showing) {}
    const uint32_t Showing;
};

// The fireworks control: no background of its own, every pixel painted by the core.
class AboutControl : public QWidget {
  public:
    explicit AboutControl(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("coolabout"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // Neither a tab stop nor focused by Qt itself: a press gives the focus through
        // the core, as the control's window procedure does.
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintSurface surface{&painter};
        OnAboutPaint(&surface);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            OnAboutControlPress();
        }
        QWidget::mousePressEvent(event);
    }
};

class AboutDialog;

// The open dialog and its showing, read by the ticker thread under TickLock. The dialog
// is entered here before its first tick can be posted and leaves before it is destroyed,
// so a post never reaches a dialog that is gone or one of another showing.
std::mutex TickLock;
AboutDialog* LiveDialog = nullptr;
uint32_t LiveShowing = 0;

class AboutDialog : public QDialog {
  public:
    AboutDialog(QWidget* owner, uint32_t showing)
        : QDialog(owner, DialogWindowFlags()), Showing(showing) {
        setWindowTitle(QStringLiteral("About"));
        setFixedSize(DialogUnitsToPixelsX(206), DialogUnitsToPixelsY(221));
        // In the template's order: the OK button, then the control.
        Ok = new QPushButton(QStringLiteral("OK"), this);
        Ok->setObjectName(QStringLiteral("ok"));
        Ok->setGeometry(DialogUnitRect(78, 199, 50, 14));
        Ok->setDefault(true);
        connect(Ok, &QPushButton::clicked, this, [] { OnAboutClose(); });
        Control = new AboutControl(this);
        Control->setGeometry(DialogUnitRect(5, 5, 196, 188));
    }

    // Escape and the close box come here.
    void reject() override { OnAboutClose(); }
    void accept() override { OnAboutClose(); }

    AboutControl* Control = nullptr;
    QPushButton* Ok = nullptr;
    const uint32_t Showing;

  protected:
    bool event(QEvent* event) override {
        if (event->type() != AboutTickType) {
            return QDialog::event(event);
        }
        if (static_cast<AboutTickEvent*>(event)->Showing == Showing) {
            OnAboutTick();
        }
        return true;
    }
};

QPointer<AboutDialog> OpenDialog; // the dialog RunAboutDialog runs, main thread only

void SetLive(AboutDialog* dialog) {
    std::lock_guard<std::mutex> hold(TickLock);
    LiveDialog = dialog;
    LiveShowing = dialog != nullptr ? dialog->Showing : 0;
}

} // namespace

void RunAboutDialog(uint32_t showing) {
    if (showing == 0 || QCoreApplication::instance() == nullptr) {
        return;
    }
    AboutDialog dialog(MainWindowWidget(), showing);
    CentreDialog(&dialog, DialogArea::WorkArea);
    OpenDialog = &dialog;
    SetLive(&dialog);
    // The control's client size, as the dialog is about to appear.
    OnAboutInit(dialog.Control->width(), dialog.Control->height());
    dialog.Ok->setFocus();
    dialog.exec();
    SetLive(nullptr);
    OpenDialog = nullptr;
}

void EndAboutDialog() {
    if (OpenDialog != nullptr) {
        OpenDialog->done(QDialog::Accepted);
    }
}

void RequestAboutRepaint() {
    // update() marks the control; WA_OpaquePaintEvent keeps Qt from erasing it first.
    if (OpenDialog != nullptr) {
        OpenDialog->Control->update();
    }
}

void FocusAboutControl() {
    if (OpenDialog != nullptr) {
        OpenDialog->Control->setFocus(Qt::MouseFocusReason);
    }
}

bool PostAboutTick(uint32_t showing) {
    std::lock_guard<std::mutex> hold(TickLock);
    if (LiveDialog == nullptr || showing == 0 || showing != LiveShowing) {
        return false;
    }
    // postEvent is safe from any thread; the dialog cannot go while the lock is held. Qt's
    // queue hands the event to the main thread inside the library, where the thread
    // checker cannot follow (see tests/tsan.supp).
    QCoreApplication::postEvent(LiveDialog, new AboutTickEvent(showing));
    return true;
}

// Threads ---------------------------------------------------------------------------------

PlatformThread* CreateSuspendedThread(void (*proc)(void*), void* argument) {
    return StartGatedThread(proc, argument);
}

void ResumePlatformThread(PlatformThread* thread) {
    OpenGate(thread);
}

void JoinPlatformThread(PlatformThread* thread) {
    JoinGatedThread(thread);
}

void SleepMilliseconds(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
