// The file services on POSIX: open, create and read with plain descriptors, and replace a
// file's start so that a crash leaves the old file or the new one.
#include <atomic>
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
        // A read that fails part of the way has not read the file: a short count would
        // pass for a short file, whose table may then be saved over the rest.
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            return done;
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

namespace {

bool WriteAllAt(int fd, const char* bytes, size_t count, off_t offset) {
    while (count > 0) {
        ssize_t n = ::pwrite(fd, bytes, count, offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        count -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// Copies everything from offset on in one file to the same offset in another.
bool CopyTail(int from, int to, off_t offset) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0;
        }
        if (!WriteAllAt(to, buffer, static_cast<size_t>(n), offset)) {
            return false;
        }
        offset += n;
    }
}

bool WriteInPlace(int fd, const void* bytes, int32_t count) {
    return WriteAllAt(fd, static_cast<const char*>(bytes), static_cast<size_t>(count), 0) &&
           ::fsync(fd) == 0;
}

enum class Replaced { Done, Failed, NotHere };

struct FolderAndName {
    std::string Folder;
    std::string Name;
};

FolderAndName SplitPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A name of its own beside the file, for the new contents: the process and a count tell
// this try from any other, and a name left by a crashed save is passed over.
std::string TemporaryName(const std::string& name) {
    static std::atomic<uint32_t> tries{0};
    return name + "." + std::to_string(::getpid()) + "-" + std::to_string(tries++) + ".tmp";
}

int MakeTemporary(int folder, const std::string& name, std::string* made) {
    for (uint32_t attempt = 0; attempt < 100; ++attempt) {
        *made = TemporaryName(name);
        int fd = ::openat(folder, made->c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR)) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The new file takes the old one's owner and mode; false when it cannot (another user's
// file, which only the super-user may give away).
bool TakeOwnerAndMode(int temp, const struct stat& old) {
    struct stat made {};
    if (::fstat(temp, &made) != 0) {
        return false;
    }
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(temp, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return ::fchmod(temp, old.st_mode & 07777) == 0;
}

// Writes the new file beside the old one and renames it over it. NotHere when this way
// cannot keep what the path means, so the caller writes in place instead.
Replaced ReplaceByNewFile(const std::string& path, int old, bool oldReadable, const void* bytes,
                          int32_t count) {
    const FolderAndName where = SplitPath(path);
    struct stat opened {};
    if (where.Name.empty() || ::fstat(old, &opened) != 0 || opened.st_nlink != 1) {
        return Replaced::NotHere;
    }
    // What is copied is the tail, which only a readable file gives.
    const bool hasTail = opened.st_size > static_cast<off_t>(count);
    if (hasTail && !oldReadable) {
        return Replaced::NotHere;
    }
    int folder = ::open(where.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return Replaced::NotHere;
    }
    // The path itself, not something it links to, must be the file that was opened.
    struct stat named {};
    if (::fstatat(folder, where.Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(named.st_mode) || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        ::close(folder);
        return Replaced::NotHere;
    }
    std::string tempName;
    int temp = MakeTemporary(folder, where.Name, &tempName);
    if (temp < 0) {
        // A folder that may not be written holds a file that may: write that in place.
        Replaced outcome = errno == EACCES || errno == EPERM ? Replaced::NotHere : Replaced::Failed;
        ::close(folder);
        return outcome;
    }
    Replaced outcome = Replaced::Done;
    if (!TakeOwnerAndMode(temp, opened)) {
        outcome = Replaced::NotHere;
    } else if (!WriteAllAt(temp, static_cast<const char*>(bytes), static_cast<size_t>(count), 0) ||
               (hasTail && !CopyTail(old, temp, static_cast<off_t>(count))) || ::fsync(temp) != 0) {
        outcome = Replaced::Failed;
    }
    if (::close(temp) != 0 && outcome == Replaced::Done) {
        outcome = Replaced::Failed;
    }
    if (outcome == Replaced::Done &&
        ::renameat(folder, tempName.c_str(), folder, where.Name.c_str()) != 0) {
        outcome = Replaced::Failed;
    }
    if (outcome == Replaced::Done) {
        // The rename itself reaches the disk with the folder.
        ::fsync(folder);
    } else {
        ::unlinkat(folder, tempName.c_str(), 0);
    }
    ::close(folder);
    return outcome;
}

} // namespace

bool OverwriteFileStart(const std::string& path, const void* bytes, int32_t count) {
    if (count < 0) {
        return false;
    }
    // Opening for writing decides whether the file may be written at all; reading is needed
    // only to carry a tail over.
    FileHandle file = OpenRegular(path, O_RDWR);
    const bool readable = file != NoFile;
    if (!readable) {
        file = OpenRegular(path, O_WRONLY);
    }
    if (file == NoFile) {
        return false;
    }
    const int fd = static_cast<int>(file);
    bool written = false;
    switch (ReplaceByNewFile(path, fd, readable, bytes, count)) {
    case Replaced::Done:
        written = true;
        break;
    case Replaced::Failed:
        break;
    case Replaced::NotHere:
        written = WriteInPlace(fd, bytes, count);
        break;
    }
    ::close(fd);
    return written;
}

bool PathFits(const std::string& path) {
    return path.find('\0') == std::string::npos;
}
