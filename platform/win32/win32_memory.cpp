// The memory service and the clock on Windows: zero-filled heap blocks and GetTickCount.
#include "platform/win32/win32_layer.h"

namespace {

// Only the main thread uses the memory service, so its heap needs no lock. The process heap
// is also used by threads the system makes in the process, so it must not be accessed
// without its lock; a heap of the program's own is, safely.
HANDLE MemoryHeap = nullptr;
DWORD MemoryFlags = HEAP_ZERO_MEMORY;

HANDLE Heap() {
    if (MemoryHeap == nullptr) {
        MemoryHeap = HeapCreate(HEAP_NO_SERIALIZE, 0, 0);
        if (MemoryHeap != nullptr) {
            MemoryFlags = HEAP_NO_SERIALIZE | HEAP_ZERO_MEMORY;
        } else {
            MemoryHeap = GetProcessHeap(); // with its lock
            MemoryFlags = HEAP_ZERO_MEMORY;
        }
    }
    return MemoryHeap;
}

} // namespace

void* MemAlloc(size_t size) {
    HANDLE heap = Heap();
    return heap != nullptr ? HeapAlloc(heap, MemoryFlags, size) : nullptr;
}

void* MemRealloc(void* block, size_t size) {
    if (block == nullptr) {
        return MemAlloc(size);
    }
    // On failure HeapReAlloc returns null and leaves the block as it was.
    return HeapReAlloc(Heap(), MemoryFlags, block, size);
}

void MemFree(void* block) {
    if (block != nullptr) {
        HeapFree(Heap(), MemoryFlags & HEAP_NO_SERIALIZE, block);
    }
}

uint32_t TickCount() {
    return GetTickCount();
}
