// Writing a whole buffer to a POSIX descriptor, through short writes and interruptions.
#include "platform/posix/posix_write.h"

#include <cerrno>
#include <cstddef>
#include <unistd.h>

bool WriteAll(int fd, const void* data, int32_t count) {
    const auto* bytes = static_cast<const char*>(data);
    size_t left = static_cast<size_t>(count);
    while (left > 0) {
        ssize_t n = ::write(fd, bytes, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
