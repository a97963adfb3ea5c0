// Which desktop the game runs on: X11 where a Wayland session offers it too, and the
// desktop entry's id as the window's application id.
#include <QGuiApplication>
#include <QString>
#include <cstdlib>
#include <cstring>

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

bool WillRunOnX11() {
    if (PreferX11()) {
        return true;
    }
    // A list of platforms is tried from its first.
    if (Offered("QT_QPA_PLATFORM")) {
        return std::strncmp(std::getenv("QT_QPA_PLATFORM"), "xcb", 3) == 0;
    }
    // Qt follows a session that says it is Wayland's.
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool waylandSession = session != nullptr && std::strcmp(session, "wayland") == 0;
    return Offered("DISPLAY") && !Offered("WAYLAND_DISPLAY") && !waylandSession;
}

void SetDesktopIdentity() {
    // The Wayland app id, which docks match to the entry org.example.Quenmire.desktop; on
    // X11 the entry's StartupWMClass names the window's class instead.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENMIRE_APP_ID));
}
