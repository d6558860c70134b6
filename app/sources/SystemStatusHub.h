#pragma once

#include <vector>

#include "app/sources/SystemPowerStatus.h"
#include "app/sources/SystemSourceSnapshot.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/BluetoothAudioContent.h"
#include "core/events/ConnectivityContent.h"
#include "core/events/FocusContent.h"
#include "core/events/VolumeContent.h"

namespace nimbrel {

// The live picture of the system that the system sources keep and the views show: audio volume,
// power and battery, network connectivity, the connected Bluetooth audio devices and the Focus mode.
// Each field has one writer, the source that observes that part of the system; every field starts
// disabled with no value. A write of a snapshot equal to the stored one notifies nobody, and a change
// of one field notifies the observers of that field only. The hub keeps no history and persists
// nothing. Main thread only: sources that learn of changes elsewhere hop there before they write.
class SystemStatusHub {
public:
    using VolumeSnapshot = SystemSourceSnapshot<VolumeContent>;
    using PowerSnapshot = SystemSourceSnapshot<SystemPowerStatus>;
    using ConnectivitySnapshot = SystemSourceSnapshot<ConnectivityContent>;
    // The devices in the order their source sorts them; another order is another value.
    using BluetoothSnapshot = SystemSourceSnapshot<std::vector<BluetoothAudioContent>>;
    using FocusSnapshot = SystemSourceSnapshot<FocusContent>;

    SystemStatusHub() = default;
    SystemStatusHub(const SystemStatusHub&) = delete;
    SystemStatusHub& operator=(const SystemStatusHub&) = delete;

    // What the views read and observe.
    ObservableReader<VolumeSnapshot> volume() const { return ObservableReader(volume_); }
    ObservableReader<PowerSnapshot> power() const { return ObservableReader(power_); }
    ObservableReader<ConnectivitySnapshot> connectivity() const { return ObservableReader(connectivity_); }
    ObservableReader<BluetoothSnapshot> bluetooth() const { return ObservableReader(bluetooth_); }
    ObservableReader<FocusSnapshot> focus() const { return ObservableReader(focus_); }

    // What each field's source writes.
    void setVolume(VolumeSnapshot snapshot) { write(volume_, std::move(snapshot)); }
    void setPower(PowerSnapshot snapshot) { write(power_, std::move(snapshot)); }
    void setConnectivity(ConnectivitySnapshot snapshot) { write(connectivity_, std::move(snapshot)); }
    void setBluetooth(BluetoothSnapshot snapshot) { write(bluetooth_, std::move(snapshot)); }
    void setFocus(FocusSnapshot snapshot) { write(focus_, std::move(snapshot)); }

private:
    template <typename Snapshot>
    void write(ObservableValue<Snapshot>& field, Snapshot snapshot) {
        affinity_.check();
        field.set(std::move(snapshot));
    }

    ObservableValue<VolumeSnapshot> volume_;
    ObservableValue<PowerSnapshot> power_;
    ObservableValue<ConnectivitySnapshot> connectivity_;
    ObservableValue<BluetoothSnapshot> bluetooth_;
    ObservableValue<FocusSnapshot> focus_;
    ThreadAffinity affinity_{"SystemStatusHub"};
};

}  // namespace nimbrel
