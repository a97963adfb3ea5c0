// Memory, the tick count and the executable's folder on Linux (files are the POSIX ones).
#include <cerrno>
#include <chrono>
#include <string>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"

uint32_t TickCount() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Only the low 32 bits are kept, so the count wraps around like the system's.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

namespace {

// The target of /proc/self/exe, read into a buffer that grows until the whole path fits.
std::string ReadExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return std::string();
        }
        if (static_cast<size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The kernel cannot name a program whose path is longer than a page (readlink then fails
// with ENAMETOOLONG), yet such a program can be started by a shorter path relative to the
// current folder. That path, as given to execve, is the fallback, used only while it still
// names this very program; the program never changes its current folder.
std::string StartedPathIfStillThisProgram() {
    const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    struct stat named {};
    struct stat running {};
    if (started == nullptr || started[0] == '\0' || ::stat(started, &named) != 0 ||
        ::stat("/proc/self/exe", &running) != 0 || named.st_dev != running.st_dev ||
        named.st_ino != running.st_ino) {
        return std::string();
    }
    return started;
}

} // namespace

std::string ExecutableFolder() {
    std::string path = ReadExecutablePath();
    if (path.empty() || path[0] != '/') {
        path = StartedPathIfStillThisProgram();
        // A relative folder starts with "./", so that no part of it can be read as anything
        // but a path ("a:b/" as an address, for one).
        if (!path.empty() && path[0] != '/' && path.rfind("./", 0) != 0) {
            path = "./" + path;
        }
    }
    size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos) {
        return std::string();
    }
    return path.substr(0, slash + 1);
}
