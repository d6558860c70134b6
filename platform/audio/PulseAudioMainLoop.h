#pragma once

#include "platform/audio/PulseAudioLibrary.h"

namespace nimbrel {

// The sound server library's threaded main loop: a thread of its own that runs the library's
// callbacks with the loop's lock held. Other threads take the lock (`Lock`) around every call into
// the library. Destroying the loop stops its thread first; never destroy it from a callback. The
// first start opens the library (pulseAudioLibrary); when the library is missing the loop never starts.
class PulseAudioMainLoop {
public:
    PulseAudioMainLoop() = default;
    ~PulseAudioMainLoop();
    PulseAudioMainLoop(const PulseAudioMainLoop&) = delete;
    PulseAudioMainLoop& operator=(const PulseAudioMainLoop&) = delete;

    // Starts the thread; false when the library is missing or could not make the loop or its thread.
    bool start();
    // Stops the thread and waits for it; callbacks run no more. Does nothing when it is not running.
    void stop();
    // The library's functions, for the loop's users once it has started (the library is then loaded).
    const PulseAudioFunctions& library() const { return *library_; }
    // The loop's interface for contexts and timers; null until the loop is made.
    pa_mainloop_api* api() const;
    // Drops the caller's reference to an operation the library runs on; nothing for none.
    void release(pa_operation* operation) const;
    // With the lock held, off the loop's thread: waits until a callback signals.
    void wait();
    // From a callback: wakes the threads waiting.
    void signal();

    // Holds the loop's lock for its lifetime (not on the loop's own thread, where callbacks hold it).
    class Lock {
    public:
        explicit Lock(PulseAudioMainLoop& loop);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        PulseAudioMainLoop& loop_;
    };

private:
    const PulseAudioFunctions* library_ = nullptr;
    pa_threaded_mainloop* loop_ = nullptr;
    bool running_ = false;
};

}  // namespace nimbrel
