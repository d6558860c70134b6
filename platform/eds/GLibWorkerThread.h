#pragma once

#include <functional>
#include <thread>

#include <glib.h>

namespace nimbrel {

// A thread of its own that iterates a GLib main context, the thread-default context there: GLib work
// handed to it runs, and the asynchronous calls it makes answer, on that thread and never on the Qt
// main thread. Work runs in the order handed in; what is still queued when the thread stops runs first.
class GLibWorkerThread {
public:
    GLibWorkerThread();
    // Runs the queued work, then stops the thread and waits for it.
    ~GLibWorkerThread();
    GLibWorkerThread(const GLibWorkerThread&) = delete;
    GLibWorkerThread& operator=(const GLibWorkerThread&) = delete;

    // Runs `work` on the thread in a later turn of its context. Safe from any thread.
    void invoke(std::function<void()> work);

private:
    GMainContext* context_;
    GMainLoop* loop_;
    std::thread thread_;
};

}  // namespace nimbrel
