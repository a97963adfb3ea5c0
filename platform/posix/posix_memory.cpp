// The memory service of the Linux and browser builds, on the zero-filling POSIX heap.
#include "platform/platform.h"
#include "platform/posix/posix_heap.h"

void* MemAlloc(size_t size) {
    return HeapAllocZeroed(size);
}

void* MemRealloc(void* block, size_t size) {
    return HeapReallocZeroed(block, size);
}

void MemFree(void* block) {
    HeapFreeBlock(block);
}
