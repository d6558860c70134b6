/*
 * Finds out whether a PulseAudio server can be reached, cheapest test first. Address strings and
 * the file system are looked at before anything else, then the client library is loaded, and last
 * a real connection is driven on a private main loop until it is ready, fails or runs out of time.
 * Each failure along the way gives the same answer, false.
 */
#include "platform/SoundServerProbe.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <sys/stat.h>

#include "platform/PulseAudioLibrary.h"

namespace nimbrel {

namespace {

// Whether the server at one address may answer: false only for a local socket that is not there.
bool addressMayAnswer(std::string address) {
    // "{machine}address" is tried only on that machine; it is the address that counts here.
    if (address.starts_with('{')) {
        // For example "{host}unix:/run/pulse/native" loses "{host}" here and "unix:" below,
        // leaving the path to look up. An unclosed brace can't be judged, so it counts as a
        // possible answer.
        const auto end = address.find('}');
        if (end == std::string::npos) return true;
        address.erase(0, end + 1);
    }
    constexpr std::string_view localPrefix = "unix:";
    if (address.starts_with(localPrefix)) {
        address.erase(0, localPrefix.size());
    } else if (!address.starts_with('/')) {
        return true;  // A network address.
    }
    struct stat status {};
    // Only a missing file or a non-directory in the path proves the socket absent. Other errors,
    // such as a denied permission, leave the question open and count as true.
    return stat(address.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace

bool soundServerMayAnswer(const std::optional<std::string>& server) {
    std::optional<std::string> addresses = server;
    if (!addresses) {
        const char* given = std::getenv("PULSE_SERVER");
        if (given == nullptr) return true;
        addresses = given;
    }
    // The list is separated by whitespace, and one address that may answer is enough.
    std::istringstream list(*addresses);
    std::string address;
    while (list >> address) {
        if (addressMayAnswer(address)) return true;
    }
    return false;
}

bool soundServerAcceptsConnection(const std::optional<std::string>& server, std::chrono::milliseconds timeout) {
    if (!soundServerMayAnswer(server)) {
        return false;
    }
    const PulseAudioFunctions* const pulse = pulseAudioLibrary();
    if (pulse == nullptr) {
        return false;
    }
    const std::unique_ptr<pa_mainloop, decltype(pulse->mainloop_free)> loop(pulse->mainloop_new(),
                                                                            pulse->mainloop_free);
    if (!loop) {
        return false;
    }
    // Declared after the loop so that it is released before it; the context uses the loop's API.
    const std::unique_ptr<pa_context, decltype(pulse->context_unref)> context(
        pulse->context_new(pulse->mainloop_get_api(loop.get()), "Nimbrel"), pulse->context_unref);
    if (!context || pulse->context_connect(context.get(), server ? server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN,
                                           nullptr) < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const pa_context_state_t state = pulse->context_get_state(context.get());
        // Ends on success or on a failed or terminated state; the states in between, such as
        // authorizing, go round again.
        if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
            pulse->context_disconnect(context.get());
            return state == PA_CONTEXT_READY;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        // Each turn waits at most for the time left, in microseconds, so a server that stays
        // silent can't hold the loop past the deadline.
        if (left.count() <= 0 || pulse->mainloop_prepare(loop.get(), static_cast<int>(left.count())) < 0 ||
            pulse->mainloop_poll(loop.get()) < 0 || pulse->mainloop_dispatch(loop.get()) < 0) {
            pulse->context_disconnect(context.get());
            return false;
        }
    }
}

}  // namespace nimbrel
