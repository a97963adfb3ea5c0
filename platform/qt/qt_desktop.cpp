// Which desktop the game runs on: X11 where a Wayland session offers it too, whether its
// window needs an alpha channel there, and the desktop entry's id as its application id.
#include <QGuiApplication>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

#include "platform/qt/qt_desktop.h"

namespace {

// Qt's own switch: set, in any value, the X connection sends pictures without shared memory.
const char NoSharedMemory[] = "QT_XCB_NO_MITSHM";

bool Offered(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Whether a compositing manager runs on the X screen that the game's windows go to: the
// screen DISPLAY names, the one Qt opens them on.
bool CompositingManagerRuns(xcb_connection_t* connection) {
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    if (atom == nullptr || atom->atom == XCB_ATOM_NONE) {
        return false; // nobody ever named the selection, so nobody owns it
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

bool PreferX11() {
    // The user's own choice stands, whatever it is. Through XWayland the window can be
    // shaped, centred and kept on top; on Wayland itself the compositor decides the last two.
    return !Offered("QT_QPA_PLATFORM") && Offered("WAYLAND_DISPLAY") && Offered("DISPLAY");
}

bool WantsTranslucentWindow() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return true; // not X11: the window's alpha is all that shows its outline
    }
    // In a Wayland session the X server is its XWayland, whose every window the Wayland
    // compositor shows, shape or no shape, even before the compositor's own X window
    // manager has taken the selection (it starts with the first X client).
    return Offered("WAYLAND_DISPLAY") || CompositingManagerRuns(x11->connection());
}

PicturesThroughConnection::PicturesThroughConnection()
    : Chosen(std::getenv(NoSharedMemory) != nullptr) {
    if (!Chosen) {
        setenv(NoSharedMemory, "1", 1);
    }
}

PicturesThroughConnection::~PicturesThroughConnection() {
    if (!Chosen) {
        unsetenv(NoSharedMemory);
    }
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
