#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

// What happened in the workspace that the island follows.
enum class WorkspaceEvent {
    // Another application came to the front (or none is in front any more).
    applicationActivated,
    // The desktop shown changed (the X11 desktop, where the platform has no other spaces).
    activeSpaceChanged,
    // The computer woke from sleep.
    didWake,
    // This login session became the active, unlocked session on the console again.
    sessionDidBecomeActive,
    // Another session took the console, or this one was locked.
    sessionDidResignActive,
};

// The workspace's state and events as the island follows them: the application in front, whether
// this session has the console, and the changes of both. Use on the main thread.
class WorkspaceEventsClient {
public:
    virtual ~WorkspaceEventsClient() = default;

    // The identifier of the application in front; nothing when no application is.
    virtual std::optional<std::string> frontmostApplication() const = 0;
    // Whether this session is the active, unlocked one on the console; true when that is not known.
    virtual bool sessionIsActive() const = 0;
    // Tells `observer`, on the main thread, of every event while the subscription lives. An event is
    // told after the state it changes reads the new value.
    [[nodiscard]] virtual Subscription observe(std::function<void(WorkspaceEvent)> observer) = 0;

protected:
    WorkspaceEventsClient() = default;
    WorkspaceEventsClient(const WorkspaceEventsClient&) = default;
    WorkspaceEventsClient& operator=(const WorkspaceEventsClient&) = default;
};

}  // namespace nimbrel
