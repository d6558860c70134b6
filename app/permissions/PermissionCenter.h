#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/ActionTargets.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"

namespace nimbrel {

// The one place that knows whether the program may post notifications and read the calendars, asks for
// either, and opens the desktop's settings where a refusal is changed. Notifications are authorized
// while the desktop's notification server answers and unsupported while none does; there is no prompt,
// so they are never "not determined". The calendars' status is the calendar store's access; a grant given
// in a run is remembered, and at a later start where the store's access is not determined yet it is asked
// for again, so that a grant reads as given in every run after. Both are read again at start, whenever
// the program becomes active and after each request, and so is whether the desktop has a settings
// application to open (buttons that would open it are hidden while it has none).
// Main thread only;
// a refresh or request in flight when the centre stops, or overtaken by a newer refresh, writes nothing.
class PermissionCenter final : public PermissionCenterTarget {
public:
    struct Routes {
        // Answers, once and on the main thread, whether the notification server answers.
        std::function<void(std::function<void(bool serverAnswers)>)> notificationServerAnswers;
        // The calendar store's access now.
        std::function<PermissionStatus()> calendarStatus;
        // Whether calendar access was granted in an earlier run, and the record that it was granted now.
        std::function<bool()> calendarGrantRemembered;
        std::function<void()> rememberCalendarGrant;
        // Calls the observer each time the program becomes active, until the subscription goes.
        std::function<Subscription(std::function<void()>)> observeActivation;
        // Looks for the desktop's settings application and answers, later and on the main thread, with it;
        // none when the desktop has none. Looking reads the desktop's application entries (and opens GIO),
        // so it waits behind the main thread's queued work: at start, behind the first frame.
        std::function<void(std::function<void(std::optional<std::string>)>)> findSettingsApplication;
        std::function<void(const std::string&)> openApplication;
    };

    explicit PermissionCenter(Routes routes);
    PermissionCenter(const PermissionCenter&) = delete;
    PermissionCenter& operator=(const PermissionCenter&) = delete;

    ObservableReader<PermissionStatus> notifications() const { return ObservableReader(notifications_); }
    ObservableReader<PermissionStatus> calendars() const { return ObservableReader(calendars_); }
    ObservableReader<bool> isRequestingNotifications() const { return ObservableReader(requestingNotifications_); }
    ObservableReader<bool> isRequestingCalendars() const { return ObservableReader(requestingCalendars_); }
    // Whether the desktop has a settings application to open, as last looked for.
    ObservableReader<bool> systemSettingsAvailable() const { return ObservableReader(canOpenSystemSettings_); }

    // Asks for calendar access and answers whether it was granted; its answer is not used, the access is
    // read again instead. Without it a calendar request only reads the access again.
    std::function<void(std::function<void(bool granted)>)> requestCalendarAccessHandler;
    // Told after the calendars' status changed.
    std::function<void(PermissionStatus)> onCalendarStatusChange;

    // Starts and ends following the program's activation, the first start asking for calendar access
    // again where it was granted before; both may be called again.
    void start();
    void stop();
    // Reads both statuses again and looks for the settings application; `done` (when given) runs when the
    // notification status was read or dropped.
    void refresh(std::function<void()> done = {});
    // There is no prompt for notifications: asking reads the server's answer again.
    void requestNotifications();
    void requestCalendars();

    // PermissionCenterTarget
    void requestCalendarAccess() override { requestCalendars(); }
    // Opens the desktop's settings application, looked for again first; nothing where there is none.
    void openSystemSettings() override;
    bool canOpenSystemSettings() const override { return canOpenSystemSettings_.value(); }

private:
    void refreshCalendars();
    // Looks for the settings application and then calls `found` with it, when there is one.
    void lookForSettingsApplication(std::function<void(const std::string&)> found);

    Routes routes_;
    ObservableValue<PermissionStatus> notifications_{PermissionStatus::unsupported};
    ObservableValue<PermissionStatus> calendars_{PermissionStatus::notDetermined};
    ObservableValue<bool> requestingNotifications_{false};
    ObservableValue<bool> requestingCalendars_{false};
    ObservableValue<bool> canOpenSystemSettings_{false};
    std::optional<Subscription> activation_;
    // The first start has looked whether to ask for calendar access again.
    bool grantAskedAgain_ = false;
    // The calendars' status has been read in this run.
    bool calendarsRead_ = false;
    std::uint64_t lifecycleRevision_ = 0;
    std::uint64_t refreshRevision_ = 0;
    ThreadAffinity affinity_{"PermissionCenter"};
    LifetimeGuard<PermissionCenter> lifetime_{this, "PermissionCenter"};
};

}  // namespace nimbrel
