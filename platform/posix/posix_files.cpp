// The file services on POSIX: open, create and read with plain descriptors, and replace a
// file's start so that a crash leaves the old file or the new one.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/posix_passing.h"
#include "platform/posix/posix_trust.h"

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

int OpenFolder(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int OpenNoLink(int folder, const std::string& name, int flags) {
    int fd;
    do {
        fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The file a save writes and the folder that names it.
struct SaveTarget {
    int File = -1;
    int Folder = -1;
    std::string Name;
    bool Readable = false;
    bool Direct = false; // the path names the file itself, not a link to it
    ~SaveTarget() {
        if (File >= 0) {
            ::close(File);
        }
        if (Folder >= 0) {
            ::close(Folder);
        }
    }
};

// Opens name in the folder for writing, and for reading where it may be read, never
// through a link.
void OpenInFolder(SaveTarget* target) {
    target->File = OpenNoLink(target->Folder, target->Name, O_RDWR);
    target->Readable = target->File >= 0;
    if (target->File < 0 && errno == EACCES) {
        target->File = OpenNoLink(target->Folder, target->Name, O_WRONLY);
    }
}

bool OpenFolderOf(const std::string& path, SaveTarget* target) {
    const FolderAndName where = SplitPath(path);
    target->Name = where.Name;
    target->Folder = where.Name.empty() ? -1 : OpenFolder(where.Folder);
    return target->Folder >= 0;
}

bool OwnFolder(int folder) {
    struct stat info {};
    return ::fstat(folder, &info) == 0 && FolderIsOwn(info);
}

// Follows the link at target's name when nobody but the player could have made or changed
// it: the player's link, in a folder of the player's own, to a file in another such folder.
bool FollowOwnLink(const std::string& path, SaveTarget* target) {
    struct stat link {};
    if (::fstatat(target->Folder, target->Name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(link.st_mode) || link.st_uid != ::geteuid() || !OwnFolder(target->Folder)) {
        return false;
    }
    const std::string reached = ResolvedPath(path);
    if (reached.empty()) {
        return false;
    }
    ::close(target->Folder);
    if (!OpenFolderOf(reached, target) || !OwnFolder(target->Folder)) {
        return false;
    }
    OpenInFolder(target);
    return target->File >= 0;
}

// Opens what a save may write at path: a regular file, reached directly or through a link
// of the player's own (see FollowOwnLink).
bool OpenSaveTarget(const std::string& path, SaveTarget* target) {
    if (path.find('\0') != std::string::npos || !OpenFolderOf(path, target)) {
        return false;
    }
    OpenInFolder(target);
    target->Direct = target->File >= 0;
    if (target->File < 0 && errno == ELOOP && !FollowOwnLink(path, target)) {
        return false;
    }
    struct stat opened {};
    return target->File >= 0 && ::fstat(target->File, &opened) == 0 && S_ISREG(opened.st_mode);
}

// The new file takes the old one's owner and mode; false when it cannot (another user's
// file, which only the super-user may give away).
bool TakeOwnerAndMode(int passing, const struct stat& old) {
    struct stat made {};
    if (::fstat(passing, &made) != 0) {
        return false;
    }
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(passing, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return ::fchmod(passing, old.st_mode & 07777) == 0;
}

enum class Replaced { Done, Failed, NotHere };

// Writes the new file beside the old one and renames it over it. NotHere when this way
// cannot keep what the path means or would copy a long tail, so the caller writes in place.
Replaced ReplaceByNewFile(const SaveTarget& target, const void* bytes, int32_t count) {
    struct stat opened {};
    if (!target.Direct || ::fstat(target.File, &opened) != 0 || opened.st_nlink != 1 ||
        !OwnFolder(target.Folder)) {
        return Replaced::NotHere;
    }
    RemoveLeftPassingFiles(target.Folder, target.Name);
    // The tail is copied only while it is short, and only a readable file gives it.
    const off_t tail = opened.st_size - static_cast<off_t>(count);
    if (tail > static_cast<off_t>(CopiedTailLimit) || (tail > 0 && !target.Readable)) {
        return Replaced::NotHere;
    }
    std::string passingName;
    int passing = MakePassingFile(target.Folder, target.Name, &passingName);
    if (passing < 0) {
        // A folder that may not be written holds a file that may: write that in place.
        return errno == EACCES || errno == EPERM ? Replaced::NotHere : Replaced::Failed;
    }
    Replaced outcome = Replaced::Done;
    if (!TakeOwnerAndMode(passing, opened)) {
        outcome = Replaced::NotHere;
    } else if (!WriteAllAt(passing, static_cast<const char*>(bytes), static_cast<size_t>(count),
                           0) ||
               (tail > 0 && !CopyTail(target.File, passing, static_cast<off_t>(count))) ||
               ::fsync(passing) != 0) {
        outcome = Replaced::Failed;
    }
    if (::close(passing) != 0 && outcome == Replaced::Done) {
        outcome = Replaced::Failed;
    }
    if (outcome == Replaced::Done &&
        ::renameat(target.Folder, passingName.c_str(), target.Folder, target.Name.c_str()) != 0) {
        outcome = Replaced::Failed;
    }
    if (outcome == Replaced::Done) {
        // The rename itself reaches the disk with the folder.
        ::fsync(target.Folder);
    } else {
        ::unlinkat(target.Folder, passingName.c_str(), 0);
    }
    return outcome;
}

} // namespace

bool OverwriteFileStart(const std::string& path, const void* bytes, int32_t count) {
    SaveTarget target;
    if (count < 0 || !OpenSaveTarget(path, &target)) {
        return false;
    }
    switch (ReplaceByNewFile(target, bytes, count)) {
    case Replaced::Done:
        return true;
    case Replaced::Failed:
        return false;
    case Replaced::NotHere:
        break;
    }
    return WriteInPlace(target.File, bytes, count);
}

bool PathFits(const std::string& path) {
    return path.find('\0') == std::string::npos;
}
