// A thread held at a gate until it is let go: the suspended start the About box's ticker
// needs, on std::thread. The Linux and browser layers build their platform threads on it,
// and so does the unit tests' fake.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

struct PlatformThread {
    std::thread Thread;
    std::mutex Lock;
    std::condition_variable Gate;
    bool Resumed = false; // under Lock
};

// A thread that runs proc(argument) once its gate opens; null when no thread can be made.
PlatformThread* StartGatedThread(void (*proc)(void*), void* argument);
// True when the gate has been opened; false for null.
bool GateOpened(PlatformThread* thread);
// Opens the gate; nothing for null or a gate already open.
void OpenGate(PlatformThread* thread);
// Opens the gate if it is still shut, waits until proc has returned and frees the thread;
// nothing for null.
void JoinGatedThread(PlatformThread* thread);
