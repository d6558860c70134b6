/*
 * Runs a GLib main loop on a dedicated thread and feeds it work as one-shot sources attached to
 * its context.
 */
#include "platform/eds/GLibWorkerThread.h"

#include <memory>
#include <utility>

#include <pthread.h>

namespace nimbrel {

GLibWorkerThread::GLibWorkerThread()
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)), thread_([this] {
          // Named for the process's thread list (what an idle program's wake-ups are counted by).
          pthread_setname_np(pthread_self(), "calendar-store");
          g_main_context_push_thread_default(context_);
          g_main_loop_run(loop_);
          g_main_context_pop_thread_default(context_);
      }) {}

GLibWorkerThread::~GLibWorkerThread() {
    // Quitting goes through the queue, behind earlier work. Called directly, it could come before
    // g_main_loop_run has begun, which would then run on and leave the join waiting.
    invoke([loop = loop_] { g_main_loop_quit(loop); });
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void GLibWorkerThread::invoke(std::function<void()> work) {
    using Work = std::function<void()>;
    GSource* source = g_idle_source_new();
    // Idle sources default to a lower priority, at which other busy sources could hold the work
    // back.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<Work*>(data))();
            return G_SOURCE_REMOVE;
        },
        std::make_unique<Work>(std::move(work)).release(), [](gpointer data) { delete static_cast<Work*>(data); });
    // The context now keeps the source; the destroy callback frees the work after its run.
    g_source_attach(source, context_);
    g_source_unref(source);
}

}  // namespace nimbrel
