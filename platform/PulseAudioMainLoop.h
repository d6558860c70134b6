#pragma once

#include <pulse/thread-mainloop.h>

namespace nimbrel {

// The sound server library's threaded main loop: a thread of its own that runs the library's
// callbacks with the loop's lock held. Other threads take the lock (`Lock`) around every call into
// the library. Destroying the loop stops its thread first; never destroy it from a callback.
class PulseAudioMainLoop {
public:
    PulseAudioMainLoop();
    ~PulseAudioMainLoop();
    PulseAudioMainLoop(const PulseAudioMainLoop&) = delete;
    PulseAudioMainLoop& operator=(const PulseAudioMainLoop&) = delete;

    // Starts the thread; false when the library could not make the loop or its thread.
    bool start();
    // Stops the thread and waits for it; callbacks run no more. Does nothing when it is not running.
    void stop();
    // The loop's interface for contexts and timers; null when the loop could not be made.
    pa_mainloop_api* api() const;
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
        pa_threaded_mainloop* loop_;
    };

private:
    pa_threaded_mainloop* loop_;
    bool running_ = false;
};

}  // namespace nimbrel
