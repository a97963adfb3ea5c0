// Threads for the About box's ticker: made suspended, resumed, waited for; and Sleep.
#include "platform/win32/win32_layer.h"

// A thread and its record live together: creation allocates the record and makes the thread
// suspended, resuming lets it run, and joining waits for its end, closes the handle and frees the
// record. The pointer is therefore dead after the join.
struct PlatformThread {
    HANDLE Handle;
    void (*Proc)(void*);
    void* Argument;
    bool Resumed;
};

namespace {
DWORD WINAPI ThreadStart(LPVOID parameter) {
    auto* thread = static_cast<PlatformThread*>(parameter);
    thread->Proc(thread->Argument);
    return 0;
}
} // namespace

PlatformThread* CreateSuspendedThread(void (*proc)(void*), void* argument) {
    if (proc == nullptr) {
        return nullptr;
    }
    auto* thread = new PlatformThread{nullptr, proc, argument, false};
    thread->Handle = CreateThread(nullptr, 0, ThreadStart, thread, CREATE_SUSPENDED, nullptr);
    if (thread->Handle == nullptr) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void ResumePlatformThread(PlatformThread* thread) {
    if (thread != nullptr && !thread->Resumed) {
        thread->Resumed = true;
        ResumeThread(thread->Handle);
    }
}

void JoinPlatformThread(PlatformThread* thread) {
    if (thread == nullptr) {
        return;
    }
    // A thread still suspended would never end and the wait would never return, so it is resumed
    // here; its procedure then runs even if nobody resumed it before.
    ResumePlatformThread(thread);
    WaitForSingleObject(thread->Handle, INFINITE);
    CloseHandle(thread->Handle);
    delete thread;
}

void SleepMilliseconds(uint32_t milliseconds) {
    Sleep(milliseconds);
}
