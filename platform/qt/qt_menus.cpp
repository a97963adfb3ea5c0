// Popup menus on Qt: a QMenu at a screen point whose chosen item goes to the main window.
#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QWidget>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "shell/commands.h"

MenuExit TrackPopupMenu(const MenuItem* items, int32_t count, Point screenPoint, bool byKeyboard) {
    (void)byKeyboard; // the first item is highlighted with keyboard play
    QWidget* owner = MainWindowWidget();
    if (owner == nullptr || items == nullptr) {
        return MenuExitClosed;
    }
    QMenu menu(owner);
    for (int32_t i = 0; i < count; ++i) {
        if (items[i].Id == 0) {
            menu.addSeparator();
        } else {
            menu.addAction(LayerText(items[i].Text))->setData(items[i].Id);
        }
    }
    QAction* chosen = menu.exec(QPoint(screenPoint.X, screenPoint.Y));
    if (chosen == nullptr) {
        return MenuExitClosed;
    }
    // Like a menu's command message, the choice is handled once the current event is done.
    uint32_t id = chosen->data().toUInt();
    QMetaObject::invokeMethod(
        owner, [id] { OnCommand(id); }, Qt::QueuedConnection);
    return MenuExitClosed;
}
