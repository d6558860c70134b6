/*
 * Checks three independent rules: reading a raw authorization number, judging a battery as low and
 * warning about it, and finding the audio outputs that came or went between two lists. The first
 * two are tables of inputs and answers. The third uses small helpers that build outputs differing
 * in UID and name, then reduce the result to UIDs in the order returned.
 */
#include <gtest/gtest.h>

#include "core/bluetooth/BluetoothAudioEndpointDelta.h"
#include "core/bluetooth/BluetoothAuthorizationState.h"
#include "core/bluetooth/BluetoothBatteryRules.h"

namespace nimbrel {
namespace {

TEST(BluetoothAuthorizationState, MapsEveryRawValueExplicitly) {
    struct Case {
        std::int64_t raw;
        BluetoothAuthorizationState expected;
        const char* text;
    };
    // Just 0 to 3 have meanings of their own; the other numbers tried, negative and very large
    // ones included, become restricted, so an unknown value does not pass as authorized.
    const Case cases[] = {
        {0, BluetoothAuthorizationState::notDetermined, "notDetermined"},
        {1, BluetoothAuthorizationState::restricted, "restricted"},
        {2, BluetoothAuthorizationState::denied, "denied"},
        {3, BluetoothAuthorizationState::authorized, "authorized"},
        {4, BluetoothAuthorizationState::restricted, "restricted"},
        {-1, BluetoothAuthorizationState::restricted, "restricted"},
        {INT64_MAX, BluetoothAuthorizationState::restricted, "restricted"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(authorizationState(c.raw), c.expected) << c.raw;
        EXPECT_EQ(authorizationText(authorizationState(c.raw)), c.text) << c.raw;
    }
}

TEST(BluetoothBatteryRules, LowAtOrBelowThresholdOfTheDeviceNeverTheCase) {
    struct Case {
        BluetoothBatteryLevels levels;
        bool alreadyWarned;
        bool warnOn;
        bool low;
        bool warns;
    };
    // With a threshold of 20, one side at 20 is low although the other has 60, and 21 is not. The
    // fourth level is the case's and is ignored even at 5. The two rows with 15 are low but do not
    // warn, one because a warning was already given and the other because warnings are off.
    const Case cases[] = {
        {{std::nullopt, 20, 60, std::nullopt}, false, true, true, true},
        {{std::nullopt, 21, 60, std::nullopt}, false, true, false, false},
        {{std::nullopt, std::nullopt, std::nullopt, 5}, false, true, false, false},
        {{15, std::nullopt, std::nullopt, std::nullopt}, true, true, true, false},
        {{15, std::nullopt, std::nullopt, std::nullopt}, false, false, true, false},
        {{}, false, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isLowBattery(c.levels, 20), c.low);
        EXPECT_EQ(shouldWarnLowBattery(c.levels, 20, c.warnOn, c.alreadyWarned), c.warns);
    }
}

// The device ID is the same for every output, so the comparison has to rest on the UID.
AudioRouteSnapshot output(const char* uid, const char* name = "Out") {
    return {.deviceID = 1, .deviceUID = uid, .deviceName = name, .transportType = AudioRouteSnapshot::bluetoothClassic};
}

std::vector<std::string> uids(const std::vector<AudioRouteSnapshot>& outputs) {
    std::vector<std::string> result;
    for (const auto& o : outputs) {
        result.push_back(o.deviceUID);
    }
    return result;
}

TEST(BluetoothAudioEndpointDelta, AddedAndRemovedByUIDInCodePointOrder) {
    const auto fromEmpty = BluetoothAudioEndpointDelta::between({}, {output("b"), output("B"), output("a")});
    // Upper case B (0x42) sorts before a (0x61), unlike in a dictionary order.
    EXPECT_EQ(uids(fromEmpty.added), (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_TRUE(fromEmpty.removed.empty());

    // A new name under the same UID is neither an arrival nor a departure.
    const auto renamed = BluetoothAudioEndpointDelta::between({output("a", "Old")}, {output("a", "New")});
    EXPECT_TRUE(renamed.added.empty());
    EXPECT_TRUE(renamed.removed.empty());

    const auto swapped = BluetoothAudioEndpointDelta::between({output("c"), output("a")}, {output("b"), output("a")});
    EXPECT_EQ(uids(swapped.added), (std::vector<std::string>{"b"}));
    EXPECT_EQ(uids(swapped.removed), (std::vector<std::string>{"c"}));
}

}  // namespace
}  // namespace nimbrel
