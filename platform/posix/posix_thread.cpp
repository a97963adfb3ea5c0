// The gated std::thread of posix_thread.h.
#include "platform/posix/posix_thread.h"

#include <system_error>

PlatformThread* StartGatedThread(void (*proc)(void*), void* argument) {
    if (proc == nullptr) {
        return nullptr;
    }
    auto* thread = new PlatformThread;
    try {
        thread->Thread = std::thread([thread, proc, argument] {
            {
                std::unique_lock<std::mutex> hold(thread->Lock);
                // The predicate is tested before sleeping and after each wake-up, so a gate opened
                // early is not missed and a spurious wake-up does not start proc. The lock is
                // released before proc runs.
                thread->Gate.wait(hold, [thread] { return thread->Resumed; });
            }
            proc(argument);
        });
    } catch (const std::system_error&) {
        // No thread could be made: the caller goes on without one.
        delete thread;
        return nullptr;
    }
    return thread;
}

bool GateOpened(PlatformThread* thread) {
    if (thread == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> hold(thread->Lock);
    return thread->Resumed;
}

void OpenGate(PlatformThread* thread) {
    if (thread == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(thread->Lock);
    thread->Resumed = true;
    thread->Gate.notify_all();
}

void JoinGatedThread(PlatformThread* thread) {
    if (thread == nullptr) {
        return;
    }
    // A thread still waiting at the gate would make join block forever. The delete must follow
    // join, because the thread uses Lock and Gate.
    OpenGate(thread);
    thread->Thread.join();
    delete thread;
}
