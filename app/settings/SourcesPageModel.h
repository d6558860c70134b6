#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/bluetooth/BluetoothAuthorizationState.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Task.h"
#include "core/events/SourceCapabilities.h"
#include "core/settings/SourceSettings.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// What the sources page's capability snapshot follows: a change of any of these renews it.
struct SourcesReadinessRefreshIdentity {
    SourceSettings settings;
    bool safeMode = false;
    std::uint64_t mediaRevision = 0;
    std::uint64_t bluetoothRevision = 0;
    // The source coordinator's applied revision: it moves once the coordinator has started or stopped
    // sources for an edit, so a source just switched on is read again when it runs.
    std::uint64_t coordinatorRevision = 0;

    bool operator==(const SourcesReadinessRefreshIdentity&) const = default;
};

// Where the sources page reads what the system and the coordinator report.
struct SourcesPageRoutes {
    // Calls back on the main thread with the capability records of the registered sources.
    std::function<void(std::function<void(std::vector<SourceCapabilities>)>)> capabilitiesSnapshot;
    // The system's Bluetooth authorization now.
    std::function<BluetoothAuthorizationState()> bluetoothAuthorization;
};

// The sources page's state: the last capability snapshot and the Bluetooth authorization. While the
// page is shown, its task is keyed by a refresh identity: the task reads the authorization, renews the
// snapshot and then reads the authorization once a second, renewing the snapshot whenever it changed.
// Every renewal takes a number; a snapshot is stored only while its number is the newest and, for the
// task's renewals, while the task has not been cancelled. A renewal that outlives the model writes
// nothing. Main thread only.
class SourcesPageModel final {
public:
    static constexpr Duration authorizationPollInterval = Duration::seconds(1);

    SourcesPageModel(SourcesPageRoutes routes, TimeSource& clock);

    // The page is on screen with this identity: starts the task, or restarts it when the identity
    // differs from the running task's.
    void show(const SourcesReadinessRefreshIdentity& identity);
    // The page left the screen: the task ends and its renewal under way is dropped.
    void hide();
    // A renewal of the snapshot not tied to the task (a hub's state changed); only a newer renewal
    // overrides it.
    void refreshCapabilities();

    ObservableReader<std::vector<SourceCapabilities>> capabilities() const { return ObservableReader(capabilities_); }
    ObservableReader<BluetoothAuthorizationState> bluetoothAuthorization() const {
        return ObservableReader(bluetoothAuthorization_);
    }

private:
    // `taskRun` names the page task that asks, absent for a renewal not tied to it.
    void renew(std::optional<std::uint64_t> taskRun);
    static Task watchAuthorization(WeakReference<SourcesPageModel> owner, TimeSource& clock, std::uint64_t taskRun);

    SourcesPageRoutes routes_;
    TimeSource& clock_;
    ObservableValue<std::vector<SourceCapabilities>> capabilities_;
    ObservableValue<BluetoothAuthorizationState> bluetoothAuthorization_{BluetoothAuthorizationState::notDetermined};
    std::uint64_t capabilityRefreshGeneration_ = 0;
    // Moves on at every start and end of the page task: a renewal of an earlier run is cancelled.
    std::uint64_t taskRun_ = 0;
    std::optional<SourcesReadinessRefreshIdentity> shownIdentity_;
    TaskHandle task_;
    LifetimeGuard<SourcesPageModel> lifetime_{this, "SourcesPageModel"};
};

}  // namespace nimbrel
