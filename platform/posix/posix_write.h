// Writing a whole buffer to a POSIX descriptor, through short writes and interruptions.
#pragma once

#include <cstdint>

// True when all count bytes of data were written to fd.
bool WriteAll(int fd, const void* data, int32_t count);
