// Tests of the desktop the game asks Qt for, against real sockets: Wayland compositors that
// listen or are gone, and an X display that nobody serves.
#include <QTemporaryDir>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_test_support.h"

namespace {

// A Unix socket at path: one a compositor listens on, or one it left behind when it ended.
class SocketAt {
  public:
    SocketAt(const std::string& path, bool listening) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        if (listening) {
            EXPECT_EQ(::listen(Fd, 4), 0);
        } else {
            ::close(Fd);
            Fd = -1;
        }
    }
    ~SocketAt() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    SocketAt(const SocketAt&) = delete;
    SocketAt& operator=(const SocketAt&) = delete;

  private:
    int Fd = -1;
};

// An X display that nobody serves while this lives: no socket file at its path, and its
// abstract socket name held here, bound but never listening, so no server can take it.
class UnservedDisplay {
  public:
    UnservedDisplay() {
        for (int number = 500; number < 1000 && Fd < 0; ++number) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(path)) {
                continue;
            }
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, path.c_str(), path.size());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
                Fd = fd;
                Name = ":" + std::to_string(number);
            } else {
                ::close(fd);
            }
        }
    }
    ~UnservedDisplay() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    UnservedDisplay(const UnservedDisplay&) = delete;
    UnservedDisplay& operator=(const UnservedDisplay&) = delete;

    std::string Name;

  private:
    int Fd = -1;
};

const char* Named(DesktopChoice choice) {
    switch (choice) {
    case DesktopChoice::UserChoice:
        return "the user's choice";
    case DesktopChoice::X11:
        return "X11";
    case DesktopChoice::Wayland:
        return "Wayland";
    case DesktopChoice::NoDisplay:
        return "no display";
    }
    return "?";
}

} // namespace

TEST(Desktop, X11WhereItsServerAnswersElseWaylandWhereItListensUnlessTheUserChose) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::string folder = runtime.path().toStdString();
    ::chmod(folder.c_str(), 0700);
    const SocketAt live(folder + "/wayland-live", true);
    const SocketAt gone(folder + "/wayland-gone", false);
    std::ofstream(folder + "/wayland-file") << "not a socket";
    const UnservedDisplay unserved;
    ASSERT_FALSE(unserved.Name.empty()) << "every display number is taken";
    const std::string dead = unserved.Name;
    const std::string livePath = folder + "/wayland-live";
    const std::string tooLong = "/" + std::string(200, 'w');

    const struct {
        const char* Chosen; // QT_QPA_PLATFORM
        const char* X11;    // DISPLAY
        const char* Wayland;
        bool Runtime; // XDG_RUNTIME_DIR names the folder of the sockets
        DesktopChoice Expected;
    } cases[] = {
        // An X server that is gone: the Wayland session it was part of still serves.
        {nullptr, dead.c_str(), "wayland-live", true, DesktopChoice::Wayland},
        {nullptr, "not a display", "wayland-live", true, DesktopChoice::Wayland},
        {nullptr, nullptr, "wayland-live", true, DesktopChoice::Wayland},
        {nullptr, "", "wayland-live", true, DesktopChoice::Wayland},
        // As libwayland finds the socket: by its path, or by its name in the runtime folder.
        {nullptr, dead.c_str(), livePath.c_str(), false, DesktopChoice::Wayland},
        {nullptr, dead.c_str(), "wayland-live", false, DesktopChoice::NoDisplay},
        // A compositor that is gone, or never was.
        {nullptr, dead.c_str(), "wayland-gone", true, DesktopChoice::NoDisplay},
        {nullptr, dead.c_str(), "wayland-file", true, DesktopChoice::NoDisplay},
        {nullptr, dead.c_str(), "wayland-none", true, DesktopChoice::NoDisplay},
        {nullptr, dead.c_str(), tooLong.c_str(), true, DesktopChoice::NoDisplay},
        {nullptr, dead.c_str(), nullptr, true, DesktopChoice::NoDisplay},
        {nullptr, nullptr, nullptr, true, DesktopChoice::NoDisplay},
        {nullptr, "", "", true, DesktopChoice::NoDisplay}, // set but empty: not offered
        // The user's choice stands, whether it can work or not; Qt tries a list from its first.
        {"xcb", dead.c_str(), "wayland-live", true, DesktopChoice::UserChoice},
        {"wayland", nullptr, nullptr, true, DesktopChoice::UserChoice},
        {"wayland;xcb", dead.c_str(), nullptr, true, DesktopChoice::UserChoice},
        {"xcb;wayland", nullptr, "wayland-live", true, DesktopChoice::UserChoice},
        {"", dead.c_str(), "wayland-live", true, DesktopChoice::Wayland},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Chosen ? c.Chosen : "-") + " | " + (c.X11 ? c.X11 : "-") +
                     " | " + (c.Wayland ? c.Wayland : "-") + (c.Runtime ? "" : " (no runtime)"));
        const ScopedEnv chosen("QT_QPA_PLATFORM", c.Chosen);
        const ScopedEnv x11("DISPLAY", c.X11);
        const ScopedEnv wayland("WAYLAND_DISPLAY", c.Wayland);
        const ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", c.Runtime ? folder.c_str() : nullptr);
        const DesktopProbe probe;
        EXPECT_STREQ(Named(probe.Choice()), Named(c.Expected));
    }
}
