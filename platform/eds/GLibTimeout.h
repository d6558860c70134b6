#pragma once

#include <functional>

#include <glib.h>

namespace nimbrel {

// A wait on a GLib main context that runs its work there once, when its time has passed, unless it is
// stopped, started anew or destroyed before. Used on the context's thread; the work may destroy it.
class GLibTimeout {
public:
    GLibTimeout() = default;
    ~GLibTimeout();
    GLibTimeout(const GLibTimeout&) = delete;
    GLibTimeout& operator=(const GLibTimeout&) = delete;

    // Runs `work` on `context` `ms` milliseconds from now, in place of what was waiting.
    void start(GMainContext* context, unsigned ms, std::function<void()> work);
    void stop();
    bool waiting() const { return source_ != nullptr; }

private:
    static gboolean fire(gpointer data);

    GSource* source_ = nullptr;
    std::function<void()> work_;
};

}  // namespace nimbrel
