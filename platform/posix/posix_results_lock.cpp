// The results file's lock on POSIX: one process at a time works on one results file.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/posix_trust.h"

namespace {

int ResultsLock = -1;

} // namespace

// The lock is taken on the file's folder: every save renames a new file over the old, and a
// lock on the file would stay with the old one.
bool LockResultsFile(const std::string& path) {
    ReleaseResultsLock();
    if (path.empty() || path.find('\0') != std::string::npos) {
        return true;
    }
    int folder = ::open(SplitPath(path).Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return true;
    }
    int locked;
    do {
        locked = ::flock(folder, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(folder);
        return !held;
    }
    ResultsLock = folder;
    return true;
}

void ReleaseResultsLock() {
    if (ResultsLock >= 0) {
        ::close(ResultsLock);
        ResultsLock = -1;
    }
}
