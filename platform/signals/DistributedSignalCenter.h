#pragma once

#include <functional>
#include <optional>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

// The session's lock and screen-saver signals that other programs send.
enum class DistributedSignal {
    screenIsLocked,
    screenIsUnlocked,
    screenLockUIIsShown,
    screenLockUIIsHidden,
    screensaverDidStart,
    screensaverDidStop,
};

// The login session as its services last told it: whether it is the active session on the console and
// whether its screen is locked (by the login manager's lock hint or a running screen saver); each absent
// while the services have not said.
struct SessionLockReading {
    std::optional<bool> isOnConsole;
    std::optional<bool> isScreenLocked;

    bool operator==(const SessionLockReading&) const = default;
};

// Where the session's signals arrive, each only from the service that owns its name now. Observers are
// called on the main thread. Main thread only.
class DistributedSignalCenter {
public:
    virtual ~DistributedSignalCenter() = default;

    // Calls `observer` at each `signal` until the subscription goes.
    [[nodiscard]] virtual Subscription observe(DistributedSignal signal, std::function<void()> observer) = 0;
    virtual SessionLockReading sessionLockReading() const = 0;
};

}  // namespace nimbrel
