// Passing files beside the file they will replace: made, named and cleared after a kill.
#include "platform/posix/posix_passing.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char PassingEnd[] = ".tmp";

std::string PassingName(const std::string& name, long process, uint32_t count) {
    return name + "." + std::to_string(process) + "-" + std::to_string(count) + PassingEnd;
}

bool AllDigits(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The process that made entry, when entry is "<name>.<process>-<count>.tmp"; 0 otherwise.
long MakerOf(const std::string& entry, const std::string& name) {
    const size_t endLength = sizeof PassingEnd - 1;
    if (entry.size() <= name.size() + 1 + endLength || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.' ||
        entry.compare(entry.size() - endLength, endLength, PassingEnd) != 0) {
        return 0;
    }
    const std::string middle =
        entry.substr(name.size() + 1, entry.size() - name.size() - 1 - endLength);
    const size_t dash = middle.find('-');
    if (dash == std::string::npos || !AllDigits(middle.substr(0, dash)) ||
        !AllDigits(middle.substr(dash + 1)) || dash > 9) {
        return 0;
    }
    return std::strtol(middle.substr(0, dash).c_str(), nullptr, 10);
}

// A save that can never finish: its process no longer runs, or it was an earlier process
// of this one's number (this process clears its own passing files before it makes one).
bool SaveGone(long process) {
    return process == ::getpid() || (::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH);
}

} // namespace

int MakePassingFile(int folder, const std::string& name, std::string* made) {
    static std::atomic<uint32_t> tries{0};
    for (uint32_t attempt = 0; attempt < 100; ++attempt) {
        *made = PassingName(name, static_cast<long>(::getpid()), tries++);
        int fd = ::openat(folder, made->c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR)) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

void RemoveLeftPassingFiles(int folder, const std::string& name) {
    int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string found = entry->d_name;
        const long maker = MakerOf(found, name);
        struct stat info {};
        if (maker > 0 && SaveGone(maker) &&
            ::fstatat(folder, found.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            ::unlinkat(folder, found.c_str(), 0);
        }
    }
    ::closedir(entries);
}
