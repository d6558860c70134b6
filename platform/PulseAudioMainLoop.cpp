/*
 * Wraps PulseAudio's threaded main loop, tying its creation, thread and lock to C++ lifetimes.
 * When the loop could not be made, start reports false and the other calls do nothing, so callers
 * need no null checks of their own.
 */
#include "platform/PulseAudioMainLoop.h"

namespace nimbrel {

PulseAudioMainLoop::PulseAudioMainLoop() : loop_(pa_threaded_mainloop_new()) {}

PulseAudioMainLoop::~PulseAudioMainLoop() {
    // The thread must end before the loop it runs on is freed.
    stop();
    if (loop_ != nullptr) {
        pa_threaded_mainloop_free(loop_);
    }
}

bool PulseAudioMainLoop::start() {
    // A second start while running leaves the thread as it is and returns true.
    if (loop_ != nullptr && !running_) {
        running_ = pa_threaded_mainloop_start(loop_) >= 0;
    }
    return running_;
}

void PulseAudioMainLoop::stop() {
    if (running_) {
        pa_threaded_mainloop_stop(loop_);
        running_ = false;
    }
}

pa_mainloop_api* PulseAudioMainLoop::api() const {
    return loop_ != nullptr ? pa_threaded_mainloop_get_api(loop_) : nullptr;
}

void PulseAudioMainLoop::wait() {
    if (loop_ != nullptr) {
        pa_threaded_mainloop_wait(loop_);
    }
}

void PulseAudioMainLoop::signal() {
    if (loop_ != nullptr) {
        // The 0 means that the signalling callback does not wait for the woken thread to accept.
        pa_threaded_mainloop_signal(loop_, 0);
    }
}

PulseAudioMainLoop::Lock::Lock(PulseAudioMainLoop& loop) : loop_(loop.loop_) {
    if (loop_ != nullptr) {
        pa_threaded_mainloop_lock(loop_);
    }
}

PulseAudioMainLoop::Lock::~Lock() {
    if (loop_ != nullptr) {
        pa_threaded_mainloop_unlock(loop_);
    }
}

}  // namespace nimbrel
