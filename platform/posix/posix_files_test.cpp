// Tests of the POSIX file calls where a real file system cannot show the fault by itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"

namespace {

// A read that fails part of the way through must not pass for a short file: the table
// would load empty and a save would then write it over the rows the file really holds.
// /proc/self/mem gives such a read: it returns the mapped page, then fails on the hole.
TEST(PosixFiles, AReadThatFailsPartWayReadsNothing) {
    const long page = sysconf(_SC_PAGESIZE);
    void* pages =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(munmap(static_cast<char*>(pages) + page, page), 0);
    FileHandle file = OpenFileForReading("/proc/self/mem");
    ASSERT_NE(file, NoFile);
    const auto at = static_cast<off_t>(reinterpret_cast<uintptr_t>(pages));
    std::vector<char> buffer(2 * page);

    ASSERT_EQ(lseek(static_cast<int>(file), at, SEEK_SET), at);
    EXPECT_EQ(ReadFileBytes(file, buffer.data(), static_cast<int32_t>(page)), page)
        << "the mapped page alone reads whole";
    ASSERT_EQ(lseek(static_cast<int>(file), at, SEEK_SET), at);
    EXPECT_EQ(ReadFileBytes(file, buffer.data(), static_cast<int32_t>(2 * page)), -1);

    CloseFile(file);
    munmap(pages, page);
}

} // namespace
