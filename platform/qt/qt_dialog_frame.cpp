// The frame of the game's modal dialogs: a caption with a close box only, centred on the
// primary screen by the whole frame once the window manager has put one around it.
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/qt/qt_layer.h"

namespace {

// Centres its dialog whenever the frame's size may have changed: when it is shown, and
// when the window manager's frame arrives or changes (the dialog then moves or resizes
// without the frame's margins being those it was last centred with). A dialog the player
// moves keeps its margins, so it stays where it was put.
class DialogPlacer : public QObject {
  public:
    DialogPlacer(QWidget* dialog, DialogArea area, std::function<void()> fit)
        : QObject(dialog), Dialog(dialog), Area(area), Fit(std::move(fit)) {
        Dialog->installEventFilter(this);
        Place();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (Placing) {
            return false; // the events of placing it
        }
        if (type == QEvent::Show ||
            ((type == QEvent::Move || type == QEvent::Resize) && Margins() != Placed)) {
            Place();
        }
        return false;
    }

  private:
    QMargins Margins() const {
        const QRect outer = Dialog->frameGeometry();
        const QRect inner = Dialog->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }

    void Place() {
        Placing = true;
        if (Fit) {
            Fit();
        }
        Placed = Margins();
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            Centre(screen);
        }
        Placing = false;
    }

    void Centre(QScreen* screen) {
        const QRect area =
            Area == DialogArea::WorkArea ? screen->availableGeometry() : screen->geometry();
        const QSize outer = Dialog->frameGeometry().size();
        // A window's position is its frame's top-left corner.
        Dialog->move(area.left() + (area.width() - outer.width()) / 2,
                     area.top() + (area.height() - outer.height()) / 2);
    }

    QWidget* Dialog;
    DialogArea Area;
    std::function<void()> Fit;
    QMargins Placed;
    bool Placing = false;
};

} // namespace

Qt::WindowFlags DialogWindowFlags() {
    // Customized, so that only the hints named here give the frame its buttons.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

void CentreDialog(QWidget* dialog, DialogArea area, std::function<void()> fit) {
    if (dialog != nullptr) {
        new DialogPlacer(dialog, area, std::move(fit));
    }
}
