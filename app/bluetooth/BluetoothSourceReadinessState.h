#pragma once

#include <cstdint>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"

namespace nimbrel {

// Whether the Bluetooth audio source runs and whether it hears connect notifications, for the settings
// pages, which refresh their readiness list whenever `revision` changes. Main thread only.
class BluetoothSourceReadinessState {
public:
    BluetoothSourceReadinessState() = default;
    BluetoothSourceReadinessState(const BluetoothSourceReadinessState&) = delete;
    BluetoothSourceReadinessState& operator=(const BluetoothSourceReadinessState&) = delete;

    // Counts the changes of the two flags; the only observed value.
    ObservableReader<std::uint64_t> revision() const { return ObservableReader(revision_); }
    bool isRunning() const { return isRunning_; }
    bool connectNotificationsUnavailable() const { return connectNotificationsUnavailable_; }

    // Stores both flags and counts one change, unless both equal the stored ones.
    void update(bool isRunning, bool connectNotificationsUnavailable);

private:
    ObservableValue<std::uint64_t> revision_{0};
    bool isRunning_ = false;
    bool connectNotificationsUnavailable_ = false;
};

}  // namespace nimbrel
