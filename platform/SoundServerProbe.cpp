#include "platform/SoundServerProbe.h"

#include <memory>

#include <pulse/context.h>
#include <pulse/mainloop.h>

namespace nimbrel {

bool soundServerAcceptsConnection(const std::optional<std::string>& server, std::chrono::milliseconds timeout) {
    const std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> loop(pa_mainloop_new(), pa_mainloop_free);
    if (!loop) {
        return false;
    }
    const std::unique_ptr<pa_context, decltype(&pa_context_unref)> context(
        pa_context_new(pa_mainloop_get_api(loop.get()), "Nimbrel"), pa_context_unref);
    if (!context ||
        pa_context_connect(context.get(), server ? server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context.get());
        if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
            pa_context_disconnect(context.get());
            return state == PA_CONTEXT_READY;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || pa_mainloop_prepare(loop.get(), static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(loop.get()) < 0 || pa_mainloop_dispatch(loop.get()) < 0) {
            pa_context_disconnect(context.get());
            return false;
        }
    }
}

}  // namespace nimbrel
