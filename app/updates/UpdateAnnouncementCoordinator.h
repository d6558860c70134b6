#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/appearance/OperatingSystemVersion.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/events/HUDEvent.h"
#include "core/events/HUDMode.h"
#include "core/time/TimeSource.h"
#include "core/updates/UpdateRelease.h"

namespace nimbrel {

class StateStore;

// Says once on the island that a newer release exists: a short peek that opens the Updates page, once per
// release across launches, only while island notifications are on and not paused, only for a release
// that runs on this system and that the checker still reports, and only when the island is idle
// (compact): until the island has shown it, each idle moment submits the release's one event again, which
// the router merges into the copy it holds without a change. The island store asks `allows` before it presents an
// update event, reports each mode to `modeChanged` and each presented event to `presented`; the record is written only
// once the island has really shown the announcement. Main thread only.
class UpdateAnnouncementCoordinator {
public:
    struct Context {
        std::shared_ptr<Executor> main;
        TimeSource& time;
        StateStore& stateStore;
        // The island's mode now.
        std::function<HUDMode()> mode;
        // Hands the event to the router.
        std::function<void(HUDEvent)> submit;
        // The release the checker reports now.
        std::function<std::optional<UpdateRelease>()> currentRelease;
        // Whether island notifications may be shown now (on, and not paused).
        std::function<bool()> isEnabled;
        // Absent on a Linux desktop.
        std::optional<OperatingSystemVersion> system;
    };

    static std::shared_ptr<UpdateAnnouncementCoordinator> create(Context context);

    // Asks for `release` to be announced when the island is next idle.
    void offer(const UpdateRelease& release);
    // Nothing is offered, shown or recorded afterwards.
    void stop();

    // The island store's presentation validator: an update event passes only while it is the current,
    // compatible release's and announcements are on.
    bool allows(const HUDEvent& event) const;
    void modeChanged(const HUDMode& mode);
    void presented(const HUDEvent& event);

    // The event of the announcement of `release`.
    HUDEvent announcement(const UpdateRelease& release) const;

    static constexpr const char* lastAnnouncedKey = "LastAnnouncedUpdate";

private:
    explicit UpdateAnnouncementCoordinator(Context context);

    void presentWhenIdle();
    bool isCurrent(const UpdateRelease& release) const;

    // The release offered and not yet shown, with its one announcement event.
    struct Pending {
        UpdateRelease release;
        HUDEvent event;
    };

    Context context_;
    std::optional<Pending> pending_;
    bool stopped_ = false;
    LifetimeGuard<UpdateAnnouncementCoordinator> lifetime_{this, "UpdateAnnouncementCoordinator"};
};

// "app.update.available." and the release's display version.
std::string updateAnnouncementKey(const UpdateRelease& release);

}  // namespace nimbrel
