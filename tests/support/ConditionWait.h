#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace nimbrel::testing_support {

// How long a test waits for what another thread, process or server is to do (an X server's drawing, a
// service's reply, a program's output) before it gives up. A wait ends as soon as its condition holds,
// so the limit costs nothing while the tests pass and only keeps a broken test from hanging; it is
// generous because on a loaded machine with two cores, under the sanitizers, what takes a fraction of a
// second alone may take many. CTest's limits (cmake/NimbrelTargets.cmake) stand above a test's waits.
inline constexpr int conditionDeadlineMs = 60'000;

// Runs `step` until `condition` holds, pausing a millisecond whenever `step` (when given) says it found
// nothing to do; false when the condition still does not hold after `timeoutMs`.
inline bool waitUntil(const std::function<bool()>& condition, const std::function<bool()>& step = {},
                      int timeoutMs = conditionDeadlineMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!step || !step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace nimbrel::testing_support
