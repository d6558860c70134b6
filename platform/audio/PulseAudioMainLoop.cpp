/*
 * Owns the library's threaded main loop and its thread. The loop is made once, at the first start
 * that finds the library, and can be stopped and started again until the destructor frees it.
 * Waiting, signalling and locking do nothing while no loop exists.
 */
#include "platform/audio/PulseAudioMainLoop.h"

namespace nimbrel {

PulseAudioMainLoop::~PulseAudioMainLoop() {
    stop();
    if (loop_ != nullptr) {
        library_->threaded_mainloop_free(loop_);
    }
}

bool PulseAudioMainLoop::start() {
    if (loop_ == nullptr) {
        library_ = pulseAudioLibrary();
        loop_ = library_ != nullptr ? library_->threaded_mainloop_new() : nullptr;
    }
    // A loop whose thread failed to start is kept, so a later start tries only the thread again.
    if (loop_ != nullptr && !running_) {
        running_ = library_->threaded_mainloop_start(loop_) >= 0;
    }
    return running_;
}

void PulseAudioMainLoop::stop() {
    if (running_) {
        library_->threaded_mainloop_stop(loop_);
        running_ = false;
    }
}

pa_mainloop_api* PulseAudioMainLoop::api() const {
    return loop_ != nullptr ? library_->threaded_mainloop_get_api(loop_) : nullptr;
}

void PulseAudioMainLoop::release(pa_operation* operation) const {
    if (operation != nullptr) {
        library_->operation_unref(operation);
    }
}

void PulseAudioMainLoop::wait() {
    if (loop_ != nullptr) {
        library_->threaded_mainloop_wait(loop_);
    }
}

void PulseAudioMainLoop::signal() {
    if (loop_ != nullptr) {
        // The 0 tells the library not to wait until a woken thread has acknowledged the signal.
        library_->threaded_mainloop_signal(loop_, 0);
    }
}

PulseAudioMainLoop::Lock::Lock(PulseAudioMainLoop& loop) : loop_(loop) {
    // Both ends of the lock test loop_, so the loop must not be made during a Lock's lifetime: the
    // destructor would release a lock never taken.
    if (loop_.loop_ != nullptr) {
        loop_.library_->threaded_mainloop_lock(loop_.loop_);
    }
}

PulseAudioMainLoop::Lock::~Lock() {
    if (loop_.loop_ != nullptr) {
        loop_.library_->threaded_mainloop_unlock(loop_.loop_);
    }
}

}  // namespace nimbrel
