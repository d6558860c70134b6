/*
 * Keeps a separate observer list per signal, so a send runs only the observers of that signal; the
 * lock reading changes independently of them.
 */
#pragma once

#include <functional>
#include <map>

#include "core/concurrency/ObserverList.h"
#include "platform/signals/DistributedSignalCenter.h"

namespace nimbrel::testing_support {

// The session's signals and reading, sent and set by the test.
class FakeSignalCenter final : public DistributedSignalCenter {
public:
    Subscription observe(DistributedSignal signal, std::function<void()> observer) override {
        return observers[signal].add(std::move(observer));
    }
    SessionLockReading sessionLockReading() const override { return reading; }
    // Indexing the map creates an empty list when needed, so a signal can be sent before anyone
    // observes it.
    void send(DistributedSignal signal) { observers[signal].notify(); }

    SessionLockReading reading{.isOnConsole = true, .isScreenLocked = false};
    std::map<DistributedSignal, ObserverList<void()>> observers;
};

}  // namespace nimbrel::testing_support
