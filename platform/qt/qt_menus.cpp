// Popup menus on Qt: a QMenu at a screen point whose chosen item goes to the main window.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QShowEvent>
#include <QWidget>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "shell/commands.h"

namespace {

// A menu opened by a key starts on its first item; Left or Right leaves any menu for the
// neighbouring skin button, as in a menu bar.
class GameMenu : public QMenu {
  public:
    GameMenu(QWidget* owner, bool byKeyboard) : QMenu(owner), ByKeyboard(byKeyboard) {}

    MenuExit Exit = MenuExitClosed;

  protected:
    void showEvent(QShowEvent* event) override {
        QMenu::showEvent(event);
        if (ByKeyboard && !actions().isEmpty()) {
            setActiveAction(actions().first());
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            Exit = event->key() == Qt::Key_Left ? MenuExitLeft : MenuExitRight;
            close();
            return;
        }
        QMenu::keyPressEvent(event);
    }

  private:
    bool ByKeyboard;
};

} // namespace

MenuExit TrackPopupMenu(const MenuItem* items, int32_t count, Point screenPoint, bool byKeyboard) {
    QWidget* owner = MainWindowWidget();
    if (owner == nullptr || items == nullptr) {
        return MenuExitClosed;
    }
    GameMenu menu(owner, byKeyboard);
    for (int32_t i = 0; i < count; ++i) {
        if (items[i].Id == 0) {
            menu.addSeparator();
        } else {
            menu.addAction(LayerText(items[i].Text))->setData(items[i].Id);
        }
    }
    QAction* chosen = menu.exec(QPoint(screenPoint.X, screenPoint.Y));
    if (chosen == nullptr) {
        return menu.Exit;
    }
    // Like a menu's command message, the choice is handled once the current event is done.
    uint32_t id = chosen->data().toUInt();
    QMetaObject::invokeMethod(
        owner, [id] { OnCommand(id); }, Qt::QueuedConnection);
    return MenuExitClosed;
}
