// The application object, the message loop and the single-instance lock on Linux.
#include <QApplication>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_input.h"

namespace {

int LockFile = -1;

bool QuitPosted = false;
int32_t QuitCode = 0;

// QApplication keeps references to these for its whole life. The program reads no command
// line: only its name is passed on, and the platform the layer prefers (see qt_desktop.h).
int ArgumentCount = 1;
char ProgramName[] = "Quenmire";
char PlatformOption[] = "-platform";
char X11Platform[] = "xcb";
char WaylandPlatform[] = "wayland";
char* Arguments[] = {ProgramName, nullptr, nullptr, nullptr};

// The lock's name as a file name: anything but letters, digits, '-', '_' and '.' becomes
// '_', so no name can climb out of the folder or reach another file.
std::string LockFileName(const char* name, const std::string& suffix) {
    std::string file;
    for (const char* c = name; *c != '\0'; ++c) {
        bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                     (*c >= '0' && *c <= '9') || *c == '-' || *c == '_' || *c == '.';
        file += plain ? *c : '_';
    }
    return file + suffix + ".lock";
}

// A folder that only this user can write into, the way the runtime folder must be;
// checked through its descriptor, so what is checked is what the lock file goes into.
bool IsPrivateFolder(int folder) {
    struct stat info {};
    return folder >= 0 && ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Where the lock file goes: an open folder that only this user can write into (-1 when
// there is none), and the file's name in it.
struct LockPlace {
    int Folder = -1;
    std::string File;
};

// Opens a folder: path is absolute, or relative to the folder at; at -1 only takes an
// absolute path. A link is followed only when follow is set.
int OpenFolder(int at, const char* path, bool follow) {
    if (path == nullptr || (at < 0 && path[0] != '/')) {
        return -1;
    }
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::openat(at < 0 ? AT_FDCWD : at, path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Keeps folder when it is private; otherwise closes it and gives -1.
int KeepIfPrivate(int folder) {
    if (folder >= 0 && !IsPrivateFolder(folder)) {
        ::close(folder);
        return -1;
    }
    return folder;
}

// The runtime folder of the user's logon when it is usable. Otherwise the temporary folder
// if it is this user's alone, or else a folder of this user's own inside it, made when
// missing: in a folder that others can write into (/tmp) someone else could put a file or
// a link in the lock's place first. Links to the two named folders are followed, since the
// user chose them; the folder made here is never a link.
LockPlace FindLockPlace(const char* name) {
    LockPlace place;
    place.Folder = KeepIfPrivate(OpenFolder(-1, std::getenv("XDG_RUNTIME_DIR"), true));
    if (place.Folder >= 0) {
        place.File = LockFileName(name, "");
        return place;
    }
    const std::string user = std::to_string(::geteuid());
    place.File = LockFileName(name, "-" + user);
    const char* temp = std::getenv("TMPDIR");
    int tempFolder = OpenFolder(-1, temp != nullptr && temp[0] == '/' ? temp : "/tmp", true);
    if (tempFolder < 0 || IsPrivateFolder(tempFolder)) {
        place.Folder = tempFolder;
        return place;
    }
    const std::string own = "quenmire-" + user;
    // A folder already there is used only if it passes the check, whoever made it.
    ::mkdirat(tempFolder, own.c_str(), 0700);
    place.Folder = KeepIfPrivate(OpenFolder(tempFolder, own.c_str(), false));
    ::close(tempFolder);
    return place;
}

// Opens the lock file without following a symbolic link; a file that is not a regular
// file of this user is not used, since someone else could hold or replace it.
int OpenLockFile(const LockPlace& place) {
    if (place.Folder < 0) {
        return -1;
    }
    int fd;
    do {
        fd = ::openat(place.Folder, place.File.c_str(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool AcquireInstanceLock(const char* name) {
    ReleaseInstanceLock();
    LockPlace place = FindLockPlace(name);
    int fd = OpenLockFile(place);
    if (place.Folder >= 0) {
        ::close(place.Folder);
    }
    if (fd < 0) {
        // No usable lock file: the program runs without the guard.
        return true;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    LockFile = fd;
    return true;
}

void ReleaseInstanceLock() {
    // The file stays: removing it would let a third copy lock a fresh file while a second
    // still holds the old one.
    if (LockFile >= 0) {
        ::close(LockFile);
        LockFile = -1;
    }
}

bool InitPlatform() {
    if (QApplication::instance() == nullptr) {
        const DesktopProbe desktop;
        if (desktop.Choice() == DesktopChoice::NoDisplay) {
            // Qt would print its plugin's failure and abort; the player learns more here.
            std::fputs(desktop.NoDisplayLine().c_str(), stderr);
            return false;
        }
        // As an argument rather than QT_QPA_PLATFORM, so that what the game opens (a
        // browser for the help page) chooses its own platform.
        if (desktop.Choice() != DesktopChoice::UserChoice) {
            Arguments[1] = PlatformOption;
            Arguments[2] = desktop.Choice() == DesktopChoice::X11 ? X11Platform : WaylandPlatform;
            ArgumentCount = 3;
        }
        // The environment changes only while no helper thread runs (the font configuration
        // reads it, and a read races with a change): the warm-up ends first. It is most
        // often done by the time the application object is, so waiting costs next to nothing.
        const PicturesThroughConnection pictures;
        const StartUpWarmUp warmUp(WillRunOnX11(desktop.Choice()));
        new QApplication(ArgumentCount, Arguments);
    }
    QApplication::setApplicationName(QStringLiteral("Quenmire"));
    SetDesktopIdentity();
    StartTestInput();
    // The loop ends through PostQuit alone, as the main window's destroy handling says.
    QApplication::setQuitOnLastWindowClosed(false);
    QuitPosted = false;
    QuitCode = 0;
    return true;
}

void RegisterPlatformClasses(const char*, const char*) {
    // Qt has no window classes; what the main class carries here is the icon.
    QApplication::setWindowIcon(LayerIcon());
}

int32_t RunMessageLoop() {
    if (!QuitPosted) {
        QApplication::exec();
    }
    QuitPosted = false;
    return QuitCode;
}

void PostQuit(int32_t code) {
    // Remembered, so a quit posted before the loop starts still ends it at once.
    QuitPosted = true;
    QuitCode = code;
    QCoreApplication::exit(code);
}
