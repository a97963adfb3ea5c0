// A preloaded library that kills the game at a chosen call touching its results file.
//
// Every call that changes what lies on disk under the name "foxres..." is counted, in the
// order the game makes them: opening such a name, writing to or flushing a descriptor so
// opened (a page at a time), flushing a folder, renaming such a name. QUENMIRE_CRASH_AT=k sends the
// process SIGKILL just before the k-th call, as a power cut or a kill between two calls would find
// it; QUENMIRE_CRASH_LOG names a file that gets one line per call before it is made
// ("5 fsync file", "6 renameat foxres.dat.12-0-0.tmp"), so a run without a kill learns the calls
// there are.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int TrackedLimit = 4096;
std::atomic<bool> Tracked[TrackedLimit];
std::atomic<long> Calls{0};

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool NamesResults(const char* path) {
    return path != nullptr && std::strstr(path, "foxres") != nullptr;
}

bool IsTracked(int fd) {
    return fd >= 0 && fd < TrackedLimit && Tracked[fd].load();
}

void Track(int fd, bool on) {
    if (fd >= 0 && fd < TrackedLimit) {
        Tracked[fd].store(on);
    }
}

bool IsFolder(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// Logs the call and kills the process when its turn has come. Uses only system calls, so
// that nothing here is itself counted or buffered.
void Count(const char* call, const char* detail) {
    const long n = ++Calls;
    const int saved = errno;
    if (const char* log = std::getenv("QUENMIRE_CRASH_LOG")) {
        static auto realOpen = Next<int (*)(const char*, int, ...)>("open");
        static auto realWrite = Next<ssize_t (*)(int, const void*, size_t)>("write");
        int fd = realOpen(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) {
            char line[512];
            int length = std::snprintf(line, sizeof line, "%ld %s %s\n", n, call, detail);
            if (length > 0) {
                realWrite(fd, line,
                          static_cast<size_t>(length) < sizeof line ? static_cast<size_t>(length)
                                                                    : sizeof line - 1);
            }
            close(fd);
        }
    }
    const char* at = std::getenv("QUENMIRE_CRASH_AT");
    if (at != nullptr && std::atol(at) == n) {
        raise(SIGKILL);
    }
    errno = saved;
}

// What a descriptor is, alike in every run (its number is not).
const char* Descriptor(int fd) {
    return IsTracked(fd) ? "file" : "folder";
}

mode_t ModeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

// An open of any kind: counted when it names the results, and its descriptor followed.
template <typename Open> int CountedOpen(const char* call, const char* path, Open open) {
    const bool results = NamesResults(path);
    if (results) {
        Count(call, path);
    }
    int fd = open();
    Track(fd, results);
    return fd;
}

// A write to the results is made a page at a time, each page a call of its own, as the
// kernel copies it: a kill can come between two pages of one write. write_part(bytes,
// size, done) writes one part that starts done bytes into the buffer.
constexpr size_t Page = 4096;

template <typename WritePart>
ssize_t PagedWrite(const char* call, int fd, const void* buffer, size_t count,
                   WritePart write_part) {
    size_t done = 0;
    do {
        Count(call, Descriptor(fd));
        size_t part = count - done < Page ? count - done : Page;
        ssize_t n = write_part(static_cast<const char*>(buffer) + done, part, done);
        if (n <= 0) {
            return done > 0 ? static_cast<ssize_t>(done) : n;
        }
        done += static_cast<size_t>(n);
    } while (done < count);
    return static_cast<ssize_t>(done);
}

// A flush of the results or of a folder (where a rename is made lasting).
template <typename Sync> int CountedSync(const char* call, int fd, Sync sync) {
    if (IsTracked(fd) || IsFolder(fd)) {
        Count(call, Descriptor(fd));
    }
    return sync();
}

template <typename Rename>
int CountedRename(const char* call, const char* from, const char* to, Rename rename) {
    if (NamesResults(from) || NamesResults(to)) {
        Count(call, from);
    }
    return rename();
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static auto real = Next<int (*)(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return CountedOpen("open", path, [&] { return real(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
    static auto real = Next<int (*)(const char*, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return CountedOpen("open64", path, [&] { return real(path, flags, mode); });
}

int openat(int folder, const char* path, int flags, ...) {
    static auto real = Next<int (*)(int, const char*, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return CountedOpen("openat", path, [&] { return real(folder, path, flags, mode); });
}

int openat64(int folder, const char* path, int flags, ...) {
    static auto real = Next<int (*)(int, const char*, int, ...)>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return CountedOpen("openat64", path, [&] { return real(folder, path, flags, mode); });
}

int close(int fd) {
    static auto real = Next<int (*)(int)>("close");
    Track(fd, false);
    return real(fd);
}

ssize_t write(int fd, const void* buffer, size_t count) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (!IsTracked(fd)) {
        return real(fd, buffer, count);
    }
    return PagedWrite("write", fd, buffer, count,
                      [&](const char* part, size_t size, size_t) { return real(fd, part, size); });
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (!IsTracked(fd)) {
        return real(fd, buffer, count, offset);
    }
    return PagedWrite("pwrite", fd, buffer, count, [&](const char* part, size_t size, size_t done) {
        return real(fd, part, size, offset + static_cast<off_t>(done));
    });
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    return pwrite(fd, buffer, count, static_cast<off_t>(offset));
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (IsTracked(fd)) {
        Count("writev", Descriptor(fd));
    }
    return real(fd, parts, count);
}

int fsync(int fd) {
    static auto real = Next<int (*)(int)>("fsync");
    return CountedSync("fsync", fd, [&] { return real(fd); });
}

int fdatasync(int fd) {
    static auto real = Next<int (*)(int)>("fdatasync");
    return CountedSync("fdatasync", fd, [&] { return real(fd); });
}

int rename(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    return CountedRename("rename", from, to, [&] { return real(from, to); });
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return CountedRename("renameat", from, to,
                         [&] { return real(fromFolder, from, toFolder, to); });
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return CountedRename("renameat2", from, to,
                         [&] { return real(fromFolder, from, toFolder, to, flags); });
}

} // extern "C"
