/*
 * Wraps a one-shot GLib timeout source, whose pointer is non-null just while a wait is pending.
 */
#include "platform/eds/GLibTimeout.h"

#include <utility>

namespace nimbrel {

GLibTimeout::~GLibTimeout() {
    stop();
}

void GLibTimeout::start(GMainContext* context, unsigned ms, std::function<void()> work) {
    stop();
    work_ = std::move(work);
    source_ = g_timeout_source_new(ms);
    g_source_set_callback(source_, fire, this, nullptr);
    g_source_attach(source_, context);
}

void GLibTimeout::stop() {
    if (!source_) return;
    // Destroying detaches the source from its context; the unref then gives up the reference kept
    // here.
    g_source_destroy(source_);
    g_source_unref(std::exchange(source_, nullptr));
    work_ = nullptr;
}

// Nothing of the timeout is touched after its work, which may end it.
gboolean GLibTimeout::fire(gpointer data) {
    auto* timeout = static_cast<GLibTimeout*>(data);
    // Pointer and work are cleared before the call, so the work may start the timeout anew. GLib
    // holds its own reference to the source during dispatch.
    g_source_unref(std::exchange(timeout->source_, nullptr));
    const std::function<void()> work = std::exchange(timeout->work_, nullptr);
    work();
    return G_SOURCE_REMOVE;
}

}  // namespace nimbrel
