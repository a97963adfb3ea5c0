// The start of a run: the single-instance guard, a named mutex that a second copy finds
// already there, and then the layer's own start-up.
#include "platform/win32/win32_layer.h"

namespace {
HANDLE InstanceMutex = nullptr;
}

// A second copy leaves before it registers or loads anything.
InstanceLock StartInstance(const char* name) {
    InstanceMutex = CreateMutexA(nullptr, FALSE, name);
    if (InstanceMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(InstanceMutex);
        InstanceMutex = nullptr;
        return InstanceAlreadyRunning;
    }
    // A mutex that could not be made for another reason: the game runs without the guard.
    InitLayer();
    // The main window's class takes the lock's name.
    RegisterLayerClasses(name);
    return InstanceLockTaken;
}

void ReleaseInstanceLock() {
    if (InstanceMutex != nullptr) {
        CloseHandle(InstanceMutex);
        InstanceMutex = nullptr;
    }
}
