// The single-instance guard: a named mutex; a second copy finds it already there.
#include "platform/win32/win32_layer.h"

namespace {
HANDLE InstanceMutex = nullptr;
}

InstanceLock AcquireInstanceLock(const char* name) {
    InstanceMutex = CreateMutexA(nullptr, FALSE, name);
    if (InstanceMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(InstanceMutex);
        InstanceMutex = nullptr;
        return InstanceAlreadyRunning;
    }
    // A mutex that could not be made for another reason: the game runs without the guard.
    return InstanceLockTaken;
}

void ReleaseInstanceLock() {
    if (InstanceMutex != nullptr) {
        CloseHandle(InstanceMutex);
        InstanceMutex = nullptr;
    }
}
