// The single-instance lock on Linux: a file locked in each place only the user decides.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

// The lock's name as a file name: anything but letters, digits, '-', '_' and '.' becomes
// '_', so no name can climb out of the folder or reach another file.
std::string LockFileName(const char* name) {
    std::string file;
    for (const char* c = name; *c != '\0'; ++c) {
        bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                     (*c >= '0' && *c <= '9') || *c == '-' || *c == '_' || *c == '.';
        file += plain ? *c : '_';
    }
    return file + ".lock";
}

// Opens a folder: path is absolute, or relative to the folder at; at -1 only takes an
// absolute path. A link is followed only when follow is set.
int OpenFolder(int at, const char* path, bool follow) {
    if (at < 0 && path[0] != '/') {
        return -1;
    }
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::openat(at < 0 ? AT_FDCWD : at, path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Whether fd is of the given kind, this user's, with none of the mode bits in others (the
// access of group and others); checked through the descriptor, so what is checked is what
// gets used.
bool IsOwn(int fd, mode_t others, mode_t kind) {
    struct stat info {};
    return fd >= 0 && ::fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == kind &&
           info.st_uid == ::geteuid() && (info.st_mode & others) == 0;
}

// Whether anything at all stands at name in folder, a dangling link included.
bool Exists(int folder, const char* name) {
    struct stat info {};
    return ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// One place the lock can be kept: a folder of this user alone (Folder open), nowhere
// (Folder -1: the place does not exist here, or cannot be made), or Foreign: something
// someone else could have made stands there. Path names it for the player.
struct LockPlace {
    int Folder = -1;
    bool Foreign = false;
    std::string Path;
};

// The runtime folder of the user's logon as the system makes it, by uid: a folder of theirs
// that nobody else may even enter. The same folder whatever XDG_RUNTIME_DIR says, which,
// where a logon sets it, names this one. Anything else there is not used.
LockPlace RuntimePlace(const std::string& base) {
    LockPlace place;
    place.Path = base + "/" + std::to_string(::geteuid());
    place.Folder = OpenFolder(-1, place.Path.c_str(), false);
    if (!IsOwn(place.Folder, 077, S_IFDIR)) {
        if (place.Folder >= 0) {
            ::close(place.Folder);
        }
        place.Folder = -1;
    }
    return place;
}

// A folder of the user's own under their home (the account's, never $HOME), made when
// missing: there for starts with no runtime folder (su, cron, a system without logind),
// and beside it for every start, so a copy that began before the runtime folder came still
// keeps the later ones out. The home and its cache folder are the user's to link
// elsewhere; the lock folder itself is never a link.
LockPlace HomePlace(const std::string& home) {
    LockPlace place;
    if (home.empty() || home[0] != '/') {
        return place;
    }
    place.Path = home + (home.back() == '/' ? "" : "/") + ".cache/quenmire";
    int homeFolder = OpenFolder(-1, home.c_str(), true);
    if (homeFolder < 0) {
        return place;
    }
    ::mkdirat(homeFolder, ".cache", 0700);
    int cache = OpenFolder(homeFolder, ".cache", true);
    ::close(homeFolder);
    if (cache < 0) {
        return place;
    }
    // A folder already there is used only if it passes the check, whoever made it.
    ::mkdirat(cache, "quenmire", 0700);
    place.Folder = OpenFolder(cache, "quenmire", false);
    if (!IsOwn(place.Folder, 022, S_IFDIR)) {
        place.Foreign = place.Folder >= 0 || Exists(cache, "quenmire");
        if (place.Folder >= 0) {
            ::close(place.Folder);
        }
        place.Folder = -1;
    }
    ::close(cache);
    return place;
}

// The lock files held, one for each place that has one.
constexpr int PlaceCount = 2;
int LockFiles[PlaceCount] = {-1, -1};

// Takes the lock in the file of place: Taken (fd set), AlreadyRunning, Unusable (a file
// this user does not own alone stands there: a link, another user's, one others can
// write), or Taken with fd -1 when the file can be neither made nor locked here.
InstanceLock LockIn(const LockPlace& place, const std::string& file, int* fd) {
    *fd = -1;
    int opened;
    do {
        opened = ::openat(place.Folder, file.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        return Exists(place.Folder, file.c_str()) ? InstanceCannotStart : InstanceLockTaken;
    }
    if (!IsOwn(opened, 022, S_IFREG)) {
        ::close(opened);
        return InstanceCannotStart;
    }
    int result;
    do {
        result = ::flock(opened, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(opened);
        return heldElsewhere ? InstanceAlreadyRunning : InstanceLockTaken;
    }
    *fd = opened;
    return InstanceLockTaken;
}

// The game cannot start: one line for the player, naming what to remove.
void SayUnusable(const char* what, const std::string& path) {
    std::fprintf(stderr,
                 "Quenmire cannot start: its lock %s %s is not yours alone (another user "
                 "made it, it is a link, or others can write to it); remove it and start "
                 "again.\n",
                 what, path.c_str());
}

// The home folder of the account the program runs as, as the account database gives it:
// the same from a desktop, su, ssh or cron. "" when the account has none.
std::string AccountHome() {
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return error == 0 && found != nullptr && entry.pw_dir != nullptr ? entry.pw_dir : "";
    }
}

} // namespace

InstanceLock AcquireInstanceLockUnder(const char* name, const std::string& runtimeBase,
                                      const std::string& home) {
    ReleaseInstanceLock();
    const std::string file = LockFileName(name);
    InstanceLock outcome = InstanceLockTaken;
    // Every place there is holds the lock, so starts that find different places still
    // meet on one of them. With no place at all the game runs unguarded: nobody else can
    // take that from the player, and the results file has a lock of its own.
    for (int i = 0; i < PlaceCount && outcome == InstanceLockTaken; ++i) {
        LockPlace place = i == 0 ? RuntimePlace(runtimeBase) : HomePlace(home);
        if (place.Foreign) {
            SayUnusable("folder", place.Path);
            outcome = InstanceCannotStart;
        } else if (place.Folder >= 0) {
            outcome = LockIn(place, file, &LockFiles[i]);
            if (outcome == InstanceCannotStart) {
                SayUnusable("file", place.Path + "/" + file);
            }
            ::close(place.Folder);
        }
    }
    if (outcome != InstanceLockTaken) {
        ReleaseInstanceLock();
    }
    return outcome;
}

InstanceLock AcquireInstanceLock(const char* name) {
#ifdef QUENMIRE_TEST_HOOKS
    // The test programs give each run of the game places of its own, so that runs side by
    // side, and the tester's own game, never meet on one lock.
    const char* testRoot = std::getenv("QUENMIRE_TEST_LOCK_ROOT");
    if (testRoot != nullptr && testRoot[0] == '/') {
        return AcquireInstanceLockUnder(name, testRoot, testRoot);
    }
#endif
    return AcquireInstanceLockUnder(name, "/run/user", AccountHome());
}

void ReleaseInstanceLock() {
    // The files stay: removing one would let a third copy lock a fresh file while a second
    // still holds the old one.
    for (int& fd : LockFiles) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}
