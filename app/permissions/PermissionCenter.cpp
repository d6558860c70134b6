/*
 * Keeps the observable permission values in step with what the routes report. start() reads
 * everything and then follows activation, each activation it hears of leading to another
 * refresh(), and the two request methods read the status again rather than use an answer.
 * Callbacks hold only a weak reference and compare the revision counters captured when they were
 * made, so an answer that comes after stop() or after a newer refresh cannot overwrite the
 * notification status.
 */
#include "app/permissions/PermissionCenter.h"

#include <utility>

namespace nimbrel {

PermissionCenter::PermissionCenter(Routes routes) : routes_(std::move(routes)) {}

void PermissionCenter::start() {
    affinity_.check();
    if (activation_) {
        return;
    }
    refresh();
    // The exchange comes first, so the flag is set on the first start to get here whatever the
    // other conditions say, and a later stop() and start() does not ask again. The refresh() above
    // has already read the calendars, so the status tested is current.
    if (!std::exchange(grantAskedAgain_, true) && calendars_.value() == PermissionStatus::notDetermined &&
        routes_.calendarGrantRemembered()) {
        requestCalendars();
    }
    activation_ = routes_.observeActivation([weakSelf = lifetime_.weak(), revision = lifecycleRevision_] {
        const auto self = weakSelf.get();
        if (self && self->lifecycleRevision_ == revision) {
            self->refresh();
        }
    });
}

void PermissionCenter::stop() {
    affinity_.check();
    ++lifecycleRevision_;
    activation_.reset();
}

void PermissionCenter::refresh(std::function<void()> done) {
    affinity_.check();
    const std::uint64_t lifecycle = lifecycleRevision_;
    const std::uint64_t refresh = ++refreshRevision_;
    refreshCalendars();
    lookForSettingsApplication({});
    routes_.notificationServerAnswers(
        [weakSelf = lifetime_.weak(), lifecycle, refresh, done = std::move(done)](bool serverAnswers) {
            const auto self = weakSelf.get();
            if (!self) {
                return;
            }
            // With two refreshes under way, numbered 4 and 5, the answer to 4 sets nothing; `done`
            // still runs below for both, since requestNotifications() clears its busy flag there.
            if (self->lifecycleRevision_ == lifecycle && self->refreshRevision_ == refresh) {
                self->notifications_.set(serverAnswers ? PermissionStatus::authorized : PermissionStatus::unsupported);
            }
            if (done) {
                done();
            }
        });
}

void PermissionCenter::requestNotifications() {
    affinity_.check();
    if (requestingNotifications_.value()) {
        return;
    }
    requestingNotifications_.set(true);
    refresh([weakSelf = lifetime_.weak()] {
        if (const auto self = weakSelf.get()) {
            self->requestingNotifications_.set(false);
        }
    });
}

void PermissionCenter::requestCalendars() {
    affinity_.check();
    if (requestingCalendars_.value()) {
        return;
    }
    requestingCalendars_.set(true);
    const auto finish = [weakSelf = lifetime_.weak(), lifecycle = lifecycleRevision_](bool) {
        const auto self = weakSelf.get();
        if (!self) {
            return;
        }
        if (self->lifecycleRevision_ == lifecycle) {
            self->refreshCalendars();
        }
        // Cleared even when the lifecycle has moved on: left set, it would make each later request
        // return at its first check.
        self->requestingCalendars_.set(false);
    };
    if (requestCalendarAccessHandler) {
        requestCalendarAccessHandler(finish);
    } else {
        finish(false);
    }
}

void PermissionCenter::openSystemSettings() {
    affinity_.check();
    lookForSettingsApplication([weakSelf = lifetime_.weak()](const std::string& application) {
        if (const auto self = weakSelf.get()) self->routes_.openApplication(application);
    });
}

void PermissionCenter::lookForSettingsApplication(std::function<void(const std::string&)> found) {
    routes_.findSettingsApplication(
        [weakSelf = lifetime_.weak(), found = std::move(found)](std::optional<std::string> application) {
            const auto self = weakSelf.get();
            if (!self) return;
            self->canOpenSystemSettings_.set(application.has_value());
            if (application && found) found(*application);
        });
}

// A grant given in this run, access that reads as granted after it read otherwise, is remembered for the
// runs after; one that reads so from the first read was given before.
void PermissionCenter::refreshCalendars() {
    const bool readBefore = std::exchange(calendarsRead_, true);
    const bool changed = calendars_.set(routes_.calendarStatus());
    // Going from notDetermined to authorized on the very first read records nothing, as the
    // initial value is not a reading.
    if (changed && readBefore && calendars_.value() == PermissionStatus::authorized &&
        !routes_.calendarGrantRemembered()) {
        routes_.rememberCalendarGrant();
    }
    if (changed && onCalendarStatusChange) {
        onCalendarStatusChange(calendars_.value());
    }
}

}  // namespace nimbrel
