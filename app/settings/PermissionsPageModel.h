#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/bluetooth/BluetoothAuthorizationState.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Task.h"
#include "core/events/CapabilityState.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// Where the permissions page reads what the permission centre does not hold.
struct PermissionsPageRoutes {
    // Reads the permission centre's statuses again; calls back on the main thread when done.
    std::function<void(std::function<void()>)> refreshPermissions;
    // Nothing while no Bluetooth service runs: there is nothing to be allowed or denied.
    std::function<std::optional<BluetoothAuthorizationState>()> bluetoothAuthorization;
    std::function<CapabilityState()> focusCapability;
};

// The permissions page's two values of its own. While the page is shown, its task reads the permission
// centre again and then, every 2 seconds, the Bluetooth authorization and the Focus source's capability;
// whenever the program becomes active the authorization is read at once and the rest after a refresh
// of the centre. What outlives the model writes nothing. Main thread only.
class PermissionsPageModel final {
public:
    static constexpr Duration watchInterval = Duration::seconds(2);

    PermissionsPageModel(PermissionsPageRoutes routes, TimeSource& clock);

    void show();
    void hide();
    void applicationBecameActive();

    ObservableReader<std::optional<BluetoothAuthorizationState>> bluetoothAuthorization() const {
        return ObservableReader(bluetoothAuthorization_);
    }
    ObservableReader<CapabilityState> focusCapability() const { return ObservableReader(focusCapability_); }

private:
    void readBoth();
    static Task watch(WeakReference<PermissionsPageModel> owner, TimeSource& clock);

    PermissionsPageRoutes routes_;
    TimeSource& clock_;
    ObservableValue<std::optional<BluetoothAuthorizationState>> bluetoothAuthorization_{
        BluetoothAuthorizationState::notDetermined};
    ObservableValue<CapabilityState> focusCapability_{CapabilityState::disabled};
    // Moves on at every show and hide: a refresh that answers for an earlier showing starts no watch.
    std::uint64_t showing_ = 0;
    TaskHandle task_;
    LifetimeGuard<PermissionsPageModel> lifetime_{this, "PermissionsPageModel"};
};

}  // namespace nimbrel
