// The player's own data folder on a freedesktop system, and the checks that choose it.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/posix_write.h"

namespace {

// The game's folder under the data home.
constexpr char GameDataName[] = "quenmire";

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string WithoutClosingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// $HOME, or the account's home folder when HOME is unset or not an absolute path.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || !IsAbsolute(found->pw_dir)) {
        return std::string();
    }
    return found->pw_dir;
}

// The XDG base directory rules: $XDG_DATA_HOME when it is an absolute path (a relative one
// is invalid and ignored), else ~/.local/share.
std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (IsAbsolute(data)) {
        return WithoutClosingSlashes(data);
    }
    std::string home = HomeFolder();
    return home.empty() ? home : WithoutClosingSlashes(home) + "/.local/share";
}

// Makes every missing folder of the absolute path with mode 0700, as the XDG rules ask;
// true when the path ends up a folder (an existing one is taken as it is).
bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string step = path.substr(0, slash);
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool GameFolderWritable(const std::string& folder) {
    if (folder.find('\0') != std::string::npos) {
        return false;
    }
    // Making a file in a folder takes the right to write it and to search it; access also
    // answers for a read-only file system and for access control lists.
    const char* path = folder.empty() ? "." : folder.c_str();
    return ::faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) == 0;
}

std::string PlayerDataFolder() {
    std::string home = DataHome();
    if (home.empty()) {
        return home;
    }
    std::string folder = (home == "/" ? home : home + "/") + GameDataName;
    return MakeFolders(folder) ? folder + "/" : std::string();
}

// Written whole under a passing name beside path, then linked to path, which fails where a
// file stands already: nobody ever sees a part of the bytes under path.
bool CreateFileHolding(const std::string& path, const void* data, int32_t count) {
    if (path.empty() || path.find('\0') != std::string::npos || count < 0) {
        return false;
    }
    std::string passing = path + ".XXXXXX";
    int fd = ::mkostemp(passing.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool whole = WriteAll(fd, data, count) && ::fsync(fd) == 0;
    whole = ::close(fd) == 0 && whole;
    bool made = whole && ::link(passing.c_str(), path.c_str()) == 0;
    ::unlink(passing.c_str());
    return made;
}
