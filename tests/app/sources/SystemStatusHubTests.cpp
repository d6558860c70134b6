// The system status hub tells the observers of a field only of real changes of that field.
#include <gtest/gtest.h>

#include <vector>

#include "app/sources/SystemStatusHub.h"

namespace nimbrel {
namespace {

using Phase = SystemSourcePhase;

// Counts the notifications of each field.
struct FieldCounts {
    // The callbacks capture this, so the object must stay where it was built, and each test
    // declares the hub first so that the hub outlives it. Registering reports nothing by itself:
    // the counts begin at zero although every field already holds a value.
    explicit FieldCounts(const SystemStatusHub& hub)
        : volumeObservation(hub.volume().addObserver([this](const auto&) { ++volume; })),
          powerObservation(hub.power().addObserver([this](const auto&) { ++power; })),
          connectivityObservation(hub.connectivity().addObserver([this](const auto&) { ++connectivity; })),
          bluetoothObservation(hub.bluetooth().addObserver([this](const auto&) { ++bluetooth; })),
          focusObservation(hub.focus().addObserver([this](const auto&) { ++focus; })) {}

    // The counters stand before the subscriptions because members are destroyed in reverse order:
    // the subscriptions go first, while the integers their callbacks write to still exist.
    int volume = 0;
    int power = 0;
    int connectivity = 0;
    int bluetooth = 0;
    int focus = 0;
    Subscription volumeObservation;
    Subscription powerObservation;
    Subscription connectivityObservation;
    Subscription bluetoothObservation;
    Subscription focusObservation;
};

// The symbol is the same for every device, so two lists of these differ only by names and their
// order.
BluetoothAudioContent device(const char* name) {
    return {.deviceName = name, .symbolName = "headphones"};
}

TEST(SystemStatusHubTest, StartsWithEveryFieldDisabledAndEmpty) {
    const SystemStatusHub hub;
    EXPECT_EQ(hub.volume().value(), SystemStatusHub::VolumeSnapshot{});
    EXPECT_EQ(hub.power().value().phase, Phase::disabled);
    EXPECT_FALSE(hub.power().value().value);
    EXPECT_EQ(hub.connectivity().value(), SystemStatusHub::ConnectivitySnapshot{});
    EXPECT_EQ(hub.bluetooth().value(), SystemStatusHub::BluetoothSnapshot{});
    EXPECT_EQ(hub.focus().value(), SystemStatusHub::FocusSnapshot{});
}

TEST(SystemStatusHubTest, NotifiesTheObserversOfAFieldOnlyOfItsRealChanges) {
    SystemStatusHub hub;
    const FieldCounts counts(hub);
    const ConnectivityContent wifi{.isOnline = true, .interface = ConnectivityContent::InterfaceClass::wifi};

    hub.setConnectivity({Phase::disabled, std::nullopt});
    EXPECT_EQ(counts.connectivity, 0) << "a fresh field is already disabled";
    hub.setConnectivity({Phase::ready, wifi});
    hub.setConnectivity({Phase::ready, wifi});
    EXPECT_EQ(counts.connectivity, 1);
    // Copied from wifi with one flag changed, so the phase stays ready and only the content
    // differs. The count of 3 is the first ready, this flag and the return to disabled.
    ConnectivityContent expensive = wifi;
    expensive.isExpensive = true;
    hub.setConnectivity({Phase::ready, expensive});
    hub.setConnectivity({Phase::disabled, std::nullopt});
    EXPECT_EQ(counts.connectivity, 3);

    // A phase alone is a change; the other fields hear nothing.
    hub.setFocus({Phase::loading, std::nullopt});
    // Neither focus snapshot carries a value, so the phase alone makes both steps count: disabled
    // to loading, then loading to empty.
    hub.setFocus({Phase::empty, std::nullopt});
    EXPECT_EQ(counts.focus, 2);
    EXPECT_EQ(counts.volume + counts.power + counts.bluetooth, 0);
}

TEST(SystemStatusHubTest, BluetoothDevicesInAnotherOrderAreAChange) {
    SystemStatusHub hub;
    const FieldCounts counts(hub);
    hub.setBluetooth({Phase::ready, std::vector{device("Buds"), device("Studio")}});
    // The list is built anew with equal devices, so it goes uncounted only because snapshots are
    // compared by value.
    hub.setBluetooth({Phase::ready, std::vector{device("Buds"), device("Studio")}});
    hub.setBluetooth({Phase::ready, std::vector{device("Studio"), device("Buds")}});
    EXPECT_EQ(counts.bluetooth, 2);
    EXPECT_EQ(hub.bluetooth().value().value->front().deviceName, "Studio");
}

}  // namespace
}  // namespace nimbrel
