// Which desktop the game runs on: X11 where a Wayland session offers it too, and the
// desktop entry's id as the window's application id.
#include <QGuiApplication>
#include <QString>
#include <cstdlib>

#include "platform/qt/qt_desktop.h"

namespace {

bool Offered(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

} // namespace

bool PreferX11() {
    // The user's own choice stands, whatever it is. Through XWayland the window can be
    // shaped, centred and kept on top; on Wayland itself the compositor decides the last two.
    return !Offered("QT_QPA_PLATFORM") && Offered("WAYLAND_DISPLAY") && Offered("DISPLAY");
}

void SetDesktopIdentity() {
    // The Wayland app id, which docks match to the entry org.example.Quenmire.desktop; on
    // X11 the entry's StartupWMClass names the window's class instead.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENMIRE_APP_ID));
}
