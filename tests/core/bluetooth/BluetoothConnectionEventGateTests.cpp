/*
 * Feeds connection signals to BluetoothConnectionEventGate and checks which ones it lets through.
 * The time of a signal is an argument, so limits of many seconds are tested without waiting. The
 * gate keeps records of what it has seen, and a decision depends on the earlier signals, so their
 * order matters in every test. The table covers the time limits, state changes and battery
 * updates; the tests after it cover the levels a record holds and the keys by which signals find,
 * extend and merge records.
 */
#include "core/bluetooth/BluetoothConnectionEventGate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

using State = BluetoothAudioContent::ConnectionState;

// The cast drops anything below a millisecond, so 0.001 s is the smallest step by which a case can
// pass a limit.
MonotonicInstant at(double seconds) {
    return MonotonicInstant::fromOrigin(Duration::milliseconds(static_cast<std::int64_t>(seconds * 1000)));
}

const BluetoothConnectionIdentity headset = BluetoothConnectionIdentity::device("AA:BB:CC:DD:EE:FF", std::nullopt, {});
const BluetoothBatteryLevels noLevels{};
const BluetoothBatteryLevels buds8090{std::nullopt, 80, 90, std::nullopt};
// Differs from the levels above in one value, 75 against 80, which is enough to count as an
// update.
const BluetoothBatteryLevels buds7590{std::nullopt, 75, 90, std::nullopt};

struct Signal {
    double time;
    BluetoothConnectionIdentity identity;
    State state;
    BluetoothBatteryLevels battery;
    // The answer expected after all earlier signals of the same case, not for this signal taken
    // alone.
    bool expectedEmit;
};

struct GateCase {
    const char* name;
    std::vector<Signal> signals;
};

class GateSequence : public testing::TestWithParam<GateCase> {};

TEST_P(GateSequence, DecidesEachSignal) {
    // One gate lives through the whole case and starts without records, so cases cannot influence
    // one another.
    BluetoothConnectionEventGate gate;
    int index = 0;
    for (const Signal& signal : GetParam().signals) {
        const auto decision = gate.evaluate(signal.identity, signal.state, signal.battery, at(signal.time));
        EXPECT_EQ(decision.shouldEmit, signal.expectedEmit) << "signal " << index << " at " << signal.time << " s";
        ++index;
    }
}

// Nothing here tells one device from another, so its record gets the short life checked in the
// last case below.
const BluetoothConnectionIdentity anonymous = BluetoothConnectionIdentity::device(std::nullopt, std::nullopt, {});

// The times sit on the limits or 1 ms past them. A repeat exactly 20 s later is suppressed; one
// 20.001 s after the previous signal passes. Disconnected at 60.001 passes because the record,
// last touched at 30, is gone by then; at 2 s in the fourth case the same repeat is suppressed.
// The anonymous signal at 6.001 is well inside the 20 s window, so it passes because its record
// has expired, counted from 0 and not from the refresh at 5.
INSTANTIATE_TEST_SUITE_P(Rules, GateSequence,
                         testing::Values(GateCase{"RepeatWithinTwentySecondsIncludedIsSuppressedAfterItIsNot",
                                                  {{0, headset, State::connected, noLevels, true},
                                                   {20, headset, State::connected, noLevels, false},
                                                   {40.001, headset, State::connected, noLevels, true}}},
                                         GateCase{"RecordForgottenThirtySecondsAfterLastSignal",
                                                  {{0, headset, State::connected, noLevels, true},
                                                   {30, headset, State::disconnected, noLevels, true},
                                                   {60.001, headset, State::disconnected, noLevels, true}}},
                                         GateCase{"BatteryUpdateWithinWindowPassesEqualOrEmptyDoesNot",
                                                  {{0, headset, State::connected, buds8090, true},
                                                   {5, headset, State::connected, noLevels, false},
                                                   {6, headset, State::connected, buds8090, false},
                                                   {7, headset, State::connected, buds7590, true},
                                                   {8, headset, State::connected, buds7590, false}}},
                                         GateCase{"StateChangeAlwaysPassesRepeatedNonConnectedStatesNever",
                                                  {{0, headset, State::connected, noLevels, true},
                                                   {1, headset, State::disconnected, noLevels, true},
                                                   {2, headset, State::disconnected, buds8090, false},
                                                   {3, headset, State::lowBattery, buds8090, true},
                                                   {4, headset, State::lowBattery, buds7590, false}}},
                                         GateCase{"ProvisionalRecordLivesSixSecondsFromFirstSignalAlthoughRefreshed",
                                                  {{0, anonymous, State::connected, noLevels, true},
                                                   {5, anonymous, State::connected, noLevels, false},
                                                   {6.001, anonymous, State::connected, noLevels, true}}}),
                         testing_support::CaseName());

TEST(BluetoothConnectionEventGate, SuppressedEmptyBatteryKeepsLevelsButLateEmptyOneReplacesThem) {
    BluetoothConnectionEventGate gate;
    gate.evaluate(headset, State::connected, buds8090, at(0));
    gate.evaluate(headset, State::connected, noLevels, at(5));
    // The record still holds 80/90: the same levels are no update.
    EXPECT_FALSE(gate.evaluate(headset, State::connected, buds8090, at(6)).shouldEmit);
    // 21 s after the previous signal: past the 20 s window for repeats, but within the 30 s a
    // record lives, so the existing record takes over the empty levels.
    EXPECT_TRUE(gate.evaluate(headset, State::connected, noLevels, at(27)).shouldEmit);
    // Now it holds no levels, so 80/90 is an update again.
    EXPECT_TRUE(gate.evaluate(headset, State::connected, buds8090, at(28)).shouldEmit);
}

TEST(BluetoothConnectionEventGate, RouteRecordKeepsItsNameWhenTheDeviceSignalJoinsIt) {
    BluetoothConnectionEventGate gate;
    EXPECT_TRUE(
        gate.evaluate(BluetoothConnectionIdentity::route("sink-x"), State::connected, noLevels, at(0)).shouldEmit);
    // The UID list contains the route's sink, and that shared key is what joins this signal to the
    // record made at 0 s.
    const auto device = BluetoothConnectionIdentity::device("AA:BB:CC:DD:EE:FF", "7", {"sink-x"});
    const auto decision = gate.evaluate(device, State::connected, noLevels, at(1));
    // Suppressed as a repeat of connected after 1 s. The name stays that of the route, although a
    // device with an address would otherwise be named by the address.
    EXPECT_EQ(decision, (BluetoothConnectionEventGate::Decision{false, "uid:sink-x"}));
    // The record also takes over the address and session keys.
    const std::map<std::string, std::set<std::string>> expected{
        {"uid:sink-x", {"address:aa:bb:cc:dd:ee:ff", "session:7", "uid:sink-x"}}};
    EXPECT_EQ(gate.recordKeys(), expected);
}

TEST(BluetoothConnectionEventGate, SignalSharingKeysWithTwoRecordsMergesThemIntoTheFirstSeen) {
    BluetoothConnectionEventGate gate;
    gate.evaluate(BluetoothConnectionIdentity::route("sink-y"), State::connected, noLevels, at(0));
    gate.evaluate(headset, State::connected, noLevels, at(2));
    // Shares its address with the headset's record and its UID with the route's. The address is in
    // lower case here and in upper case there, and still gives the same key.
    const auto device = BluetoothConnectionIdentity::device("aa:bb:cc:dd:ee:ff", std::nullopt, {"sink-y"});
    EXPECT_EQ(gate.evaluate(device, State::connected, noLevels, at(3)).semanticIdentity, "uid:sink-y");
    // A single entry must remain, under the name of the record from 0 s rather than the one from 2
    // s.
    const std::map<std::string, std::set<std::string>> expected{
        {"uid:sink-y", {"address:aa:bb:cc:dd:ee:ff", "uid:sink-y"}}};
    EXPECT_EQ(gate.recordKeys(), expected);
}

}  // namespace
}  // namespace nimbrel
