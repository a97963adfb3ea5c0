// Zero-filled heap blocks for the POSIX builds; the layers put MemAlloc and friends on it.
#pragma once

#include <cstddef>

void* HeapAllocZeroed(size_t size);
void* HeapReallocZeroed(void* block, size_t size);
void HeapFreeBlock(void* block);
