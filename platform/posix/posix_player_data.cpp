// Where the game's files may come from and go: the player's data folder, whose a path is.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/posix_passing.h"
#include "platform/posix/posix_trust.h"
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

bool OwnedByUsOrRoot(const struct stat& info) {
    return info.st_uid == ::geteuid() || info.st_uid == 0;
}

bool WritableByOthers(const struct stat& info) {
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether another user could make path name other contents, the path itself taken as it
// stands (a link is not followed): through its folder, or as the owner of what is there.
bool OthersCanReplaceEntry(const std::string& path, const struct stat* entry) {
    struct stat folder {};
    if (::stat(SplitPath(path).Folder.c_str(), &folder) != 0 || !OwnedByUsOrRoot(folder)) {
        return true;
    }
    // In a folder others can write into, only the sticky bit keeps them from renaming
    // another's file away, and nothing keeps them from making a missing name.
    if (WritableByOthers(folder) && ((folder.st_mode & S_ISVTX) == 0 || entry == nullptr)) {
        return true;
    }
    return entry != nullptr &&
           (!OwnedByUsOrRoot(*entry) || (!S_ISLNK(entry->st_mode) && WritableByOthers(*entry)));
}

} // namespace

bool GameFolderIsPlayers(const std::string& folder) {
    if (folder.find('\0') != std::string::npos) {
        return false;
    }
    const char* path = folder.empty() ? "." : folder.c_str();
    struct stat info {};
    // Making a file in a folder takes the right to write it and to search it; access also
    // answers for a read-only file system and for access control lists.
    return ::stat(path, &info) == 0 && FolderIsOwn(info) &&
           ::faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) == 0;
}

bool OthersCanReplace(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return true;
    }
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        return OthersCanReplaceEntry(path, nullptr);
    }
    if (OthersCanReplaceEntry(path, &entry)) {
        return true;
    }
    if (!S_ISLNK(entry.st_mode)) {
        return false;
    }
    // A link of the player's or the system's: what it leads to must be as safe.
    const std::string resolved = ResolvedPath(path);
    struct stat reached {};
    return resolved.empty() || ::lstat(resolved.c_str(), &reached) != 0 ||
           OthersCanReplaceEntry(resolved, &reached);
}

std::string PlayerDataFolder() {
    std::string home = DataHome();
    if (home.empty()) {
        return home;
    }
    std::string folder = (home == "/" ? home : home + "/") + GameDataName;
    struct stat info {};
    // A folder someone else made or can write into is not the player's, whatever its name.
    if (!MakeFolders(folder) || ::stat(folder.c_str(), &info) != 0 || !FolderIsOwn(info)) {
        return std::string();
    }
    return folder + "/";
}

// Written whole under a passing name beside path, then linked to path, which fails where a
// file stands already: nobody ever sees a part of the bytes under path.
bool CreateFileHolding(const std::string& path, const void* data, int32_t count) {
    if (path.empty() || path.find('\0') != std::string::npos || count < 0) {
        return false;
    }
    const FolderAndName where = SplitPath(path);
    const std::string& name = where.Name;
    int folder = ::open(where.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || name.empty()) {
        if (folder >= 0) {
            ::close(folder);
        }
        return false;
    }
    RemoveLeftPassingFiles(folder, name);
    std::string passing;
    int fd = MakePassingFile(folder, name, &passing);
    bool made = false;
    if (fd >= 0) {
        bool whole = WriteAll(fd, data, count) && ::fsync(fd) == 0;
        whole = ::close(fd) == 0 && whole;
        made = whole && ::linkat(folder, passing.c_str(), folder, name.c_str(), 0) == 0;
        ::unlinkat(folder, passing.c_str(), 0);
    }
    ::close(folder);
    return made;
}
