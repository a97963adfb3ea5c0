// Zero-filled blocks over the C heap: each block remembers its size so growth is zeroed.
#include "platform/posix/posix_heap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The header keeps the payload 16-byte aligned, as malloc's own blocks are.
struct alignas(16) BlockHeader {
    size_t Size;
};

BlockHeader* HeaderOf(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

} // namespace

void* HeapAllocZeroed(size_t size) {
    if (size > SIZE_MAX - sizeof(BlockHeader)) {
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
    if (header == nullptr) {
        return nullptr;
    }
    header->Size = size;
    return header + 1;
}

void* HeapReallocZeroed(void* block, size_t size) {
    if (block == nullptr) {
        return HeapAllocZeroed(size);
    }
    if (size > SIZE_MAX - sizeof(BlockHeader)) {
        return nullptr;
    }
    size_t old = HeaderOf(block)->Size;
    auto* header =
        static_cast<BlockHeader*>(std::realloc(HeaderOf(block), sizeof(BlockHeader) + size));
    if (header == nullptr) {
        return nullptr;
    }
    if (size > old) {
        std::memset(reinterpret_cast<char*>(header + 1) + old, 0, size - old);
    }
    header->Size = size;
    return header + 1;
}

void HeapFreeBlock(void* block) {
    if (block != nullptr) {
        std::free(HeaderOf(block));
    }
}
