/*
 * Checks the presentation policy as a value, with its defaults and its equality, and then the
 * decision whether an event is suppressed. The suppression rows set two fields of a default policy
 * and build an event from a prepared EventBuilder, so the remaining settings stay the same
 * throughout.
 */
#include "core/events/PresentationPolicy.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <gtest/gtest.h>

#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

TEST(PresentationPolicy, DefaultValue) {
    const PresentationPolicy& policy = PresentationPolicy::defaultPolicy();
    EXPECT_TRUE(policy.hudEnabled);
    EXPECT_EQ(policy.maxQueueDepth, 8U);
    EXPECT_EQ(policy.defaultPeekDuration, Duration::milliseconds(2500));
    // Comparing the whole map also requires that no other kind has a cooldown by default.
    EXPECT_EQ(policy.cooldownPerKind,
              (std::unordered_map<HUDKind, Duration>{{HUDKind::power, Duration::seconds(5)},
                                                     {HUDKind::connectivity, Duration::seconds(15)}}));
    EXPECT_TRUE(policy.suppressedKinds.empty());
    EXPECT_FALSE(policy.suppressHeadphoneConnections);
}

TEST(PresentationPolicy, EqualWhenAllSixFieldsAre) {
    const PresentationPolicy base = PresentationPolicy::defaultPolicy();
    // Holds the same two cooldowns written in the other order, because equality may not depend on
    // how the unordered map was filled.
    PresentationPolicy sameContent = base;
    sameContent.cooldownPerKind = {{HUDKind::connectivity, Duration::seconds(15)},
                                   {HUDKind::power, Duration::seconds(5)}};
    EXPECT_EQ(sameContent, base);

    // Cooldowns are changed in two ways, by a new duration and by a missing entry; the other five
    // fields are changed once.
    const std::function<void(PresentationPolicy&)> changes[] = {
        [](PresentationPolicy& p) { p.hudEnabled = false; },
        [](PresentationPolicy& p) { p.maxQueueDepth = 0; },
        [](PresentationPolicy& p) { p.defaultPeekDuration = Duration::seconds(3); },
        [](PresentationPolicy& p) { p.cooldownPerKind[HUDKind::power] = Duration::seconds(6); },
        [](PresentationPolicy& p) { p.cooldownPerKind.erase(HUDKind::power); },
        [](PresentationPolicy& p) { p.suppressedKinds.insert(HUDKind::volume); },
        [](PresentationPolicy& p) { p.suppressHeadphoneConnections = true; },
    };
    for (const auto& change : changes) {
        // A fresh copy for each change keeps differences from adding up, which would let one
        // noticed field hide another that is ignored.
        PresentationPolicy changed = base;
        change(changed);
        EXPECT_NE(changed, base);
    }
}

// The kind is passed separately from the content so that a row can pair headset content with a
// kind other than audio activity.
EventBuilder headsetEvent(HUDKind kind, BluetoothAudioContent::ConnectionState state) {
    return {.kind = kind, .content = BluetoothAudioContent{.deviceName = "Buds", .connectionState = state}};
}

// Leaves the content at the builder's default, which the audio activity row relies on not being a
// headset announcement.
EventBuilder eventOfKind(HUDKind kind) {
    return {.kind = kind};
}

// An event is suppressed if its kind is in the set, whatever its content. The headphone switch is
// narrower: it needs the audio activity kind, headset content and a connected or disconnected
// state, all together. A low battery therefore passes the switch, but not a set that contains its
// kind.
TEST(PresentationPolicySuppresses, ByKindAndHeadsetAnnouncements) {
    using State = BluetoothAudioContent::ConnectionState;
    const struct {
        const char* name;
        std::unordered_set<HUDKind> suppressedKinds;
        bool suppressHeadphoneConnections;
        EventBuilder event;
        bool suppressed;
    } rows[] = {
        {"nothingSuppressed", {}, false, headsetEvent(HUDKind::audioActivity, State::connected), false},
        {"connectWhileSwitchOn", {}, true, headsetEvent(HUDKind::audioActivity, State::connected), true},
        {"disconnectWhileSwitchOn", {}, true, headsetEvent(HUDKind::audioActivity, State::disconnected), true},
        {"lowBatteryPassesTheSwitch", {}, true, headsetEvent(HUDKind::audioActivity, State::lowBattery), false},
        {"lowBatteryOfSuppressedKind",
         {HUDKind::audioActivity},
         false,
         headsetEvent(HUDKind::audioActivity, State::lowBattery),
         true},
        {"headsetContentOfOtherKind", {}, true, headsetEvent(HUDKind::appMessage, State::connected), false},
        {"audioActivityWithOtherContent", {}, true, eventOfKind(HUDKind::audioActivity), false},
        {"suppressedKindWhateverContent", {HUDKind::volume}, false, eventOfKind(HUDKind::volume), true},
        {"otherKindSuppressed", {HUDKind::power}, false, eventOfKind(HUDKind::volume), false},
    };
    for (const auto& row : rows) {
        // Starts anew from the defaults, so no setting leaks from one row into the next.
        PresentationPolicy policy = PresentationPolicy::defaultPolicy();
        policy.suppressedKinds = row.suppressedKinds;
        policy.suppressHeadphoneConnections = row.suppressHeadphoneConnections;
        EXPECT_EQ(policy.suppresses(row.event.build()), row.suppressed) << row.name;
    }
}

}  // namespace
}  // namespace nimbrel
