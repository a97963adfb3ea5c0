// Which desktop the game runs on: X11 wherever its server answers, else Wayland, whether
// its window needs an alpha channel there, and the desktop entry's id as its application id.
#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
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

// Whether a Wayland compositor listens where WAYLAND_DISPLAY says, found as libwayland
// finds it: an absolute path, or a name in the runtime folder. Only the socket is asked;
// nothing is said to the compositor.
bool WaylandAnswers() {
    if (!Offered("WAYLAND_DISPLAY")) {
        return false;
    }
    std::string path = std::getenv("WAYLAND_DISPLAY");
    if (path[0] != '/') {
        if (!Offered("XDG_RUNTIME_DIR")) {
            return false; // libwayland refuses a name with nowhere to look for it
        }
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return false; // no socket address holds it
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Without blocking: a compositor whose queue is full still listens, and is not waited for.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    const bool answers = result == 0 || errno == EAGAIN;
    ::close(fd);
    return answers;
}

// Keeps back what is written to the standard error until Release, which gives it: libxcb
// writes an X server's reason for refusing a client there itself. Holds nothing where the
// standard error is not open. Only while no other thread writes there.
class HeldErrorOutput {
  public:
    HeldErrorOutput() {
        Saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        int ends[2];
        if (Saved < 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            if (Saved >= 0) {
                ::close(Saved);
            }
            Saved = -1;
            return;
        }
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
        Reader = ends[0];
    }
    ~HeldErrorOutput() { Release(); }
    HeldErrorOutput(const HeldErrorOutput&) = delete;
    HeldErrorOutput& operator=(const HeldErrorOutput&) = delete;

    // The start of what was written, as one line of plain characters.
    std::string Release() {
        if (Saved < 0) {
            return "";
        }
        ::dup2(Saved, STDERR_FILENO);
        ::close(Saved);
        Saved = -1;
        char text[256];
        const ssize_t length = ::read(Reader, text, sizeof text);
        ::close(Reader);
        std::string line;
        for (ssize_t i = 0; i < length; ++i) {
            const bool plain = text[i] >= ' ' && text[i] != '\x7f';
            if (plain || (!line.empty() && line.back() != ' ')) {
                line += plain ? text[i] : ' ';
            }
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        return line;
    }

  private:
    int Saved = -1;
    int Reader = -1;
};

} // namespace

DesktopProbe::DesktopProbe() : Chosen(DesktopChoice::NoDisplay) {
    if (Offered("QT_QPA_PLATFORM")) {
        Chosen = DesktopChoice::UserChoice;
        return;
    }
    if (Offered("DISPLAY")) {
        // The whole handshake, so that a server that is gone or refuses this user counts
        // as not there, as it would for Qt. Its refusal is the game's to tell, or not to
        // where Wayland serves.
        HeldErrorOutput refusal;
        X11 = xcb_connect(nullptr, nullptr);
        X11Refusal = refusal.Release();
        if (xcb_connection_has_error(X11) == 0) {
            Chosen = DesktopChoice::X11;
            return;
        }
        xcb_disconnect(X11);
        X11 = nullptr;
    }
    if (WaylandAnswers()) {
        Chosen = DesktopChoice::Wayland;
    }
}

DesktopProbe::~DesktopProbe() {
    if (X11 != nullptr) {
        xcb_disconnect(X11);
    }
}

std::string DesktopProbe::NoDisplayLine() const {
    std::string unreached;
    if (Offered("DISPLAY")) {
        unreached = "cannot connect to DISPLAY" + (X11Refusal.empty() ? "" : ": " + X11Refusal);
    }
    if (Offered("WAYLAND_DISPLAY")) {
        unreached +=
            (unreached.empty() ? "" : "; ") + std::string("cannot connect to WAYLAND_DISPLAY");
    }
    std::string line = "Quenmire: no display";
    if (!unreached.empty()) {
        line += " (" + unreached + ")";
    }
    return line + ": set DISPLAY or WAYLAND_DISPLAY, or run it on a desktop\n";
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

void SetDesktopIdentity() {
    // The Wayland app id, which docks match to the entry org.example.Quenmire.desktop; on
    // X11 the entry's StartupWMClass names the window's class instead.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENMIRE_APP_ID));
}
