// The file services on POSIX: open, create, read and write with plain descriptors.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

// Refuses anything that is not a regular file, so a folder or a device standing in the
// results file's place is never read or written as one.
FileHandle OpenRegular(const std::string& path, int flags) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return NoFile;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return NoFile;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return NoFile;
    }
    // O_NONBLOCK only kept a FIFO from blocking the open; regular files ignore it.
    return fd;
}

} // namespace

FileHandle OpenFileForReading(const std::string& path) {
    return OpenRegular(path, O_RDONLY);
}

FileHandle CreateEmptyFile(const std::string& path) {
    return OpenRegular(path, O_RDWR | O_CREAT | O_EXCL);
}

FileHandle OpenFileForWriting(const std::string& path) {
    return OpenRegular(path, O_WRONLY);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool SeekFileStart(FileHandle file) {
    return file != NoFile && ::lseek(static_cast<int>(file), 0, SEEK_SET) == 0;
}

int32_t ReadFileBytes(FileHandle file, void* buffer, int32_t count) {
    if (file == NoFile || count < 0) {
        return -1;
    }
    int32_t done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t n = ::read(static_cast<int>(file), bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 && done == 0 ? -1 : done;
        }
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t WriteFileBytes(FileHandle file, const void* buffer, int32_t count) {
    if (file == NoFile || count < 0) {
        return -1;
    }
    int32_t done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t n =
            ::write(static_cast<int>(file), bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return done == 0 ? -1 : done;
        }
        done += static_cast<int32_t>(n);
    }
    return done;
}

void CloseFile(FileHandle file) {
    if (file != NoFile) {
        ::close(static_cast<int>(file));
    }
}

bool PathFits(const std::string& path) {
    return path.find('\0') == std::string::npos;
}
