/*
 * These tests cover three stateless decisions about notifications: what a pause hides, what
 * switched-off sources hide, and whether opening a peek leads to the updates page. The first two
 * return sets of kinds to suppress, so an empty set means that everything may show. The third
 * looks at an event's kind and its actions.
 */
#include "app/design/NotificationPolicies.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/settings/SourceSettings.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

TEST(NotificationPausePolicyTest, PauseHidesEverythingButTimers) {
    const auto& kinds = NotificationPausePolicy::suppressedKinds();
    // One kind fewer than the full list, together with the missing timer, means that the timer is
    // the only exception.
    EXPECT_EQ(kinds.size(), allHUDKinds.size() - 1);
    EXPECT_FALSE(kinds.contains(HUDKind::timer));
    EXPECT_TRUE(kinds.contains(HUDKind::volume));
}

TEST(NotificationRoutingPolicyTest, SwitchedOffSourcesSuppressTheirKinds) {
    SourceSettings allOn;
    allOn.volumeEnabled = allOn.powerEnabled = allOn.connectivityEnabled = allOn.timerEnabled = true;
    allOn.otherPlayersEnabled = allOn.spotifyEnabled = allOn.calendarEnabled = true;
    allOn.bluetoothAudioEnabled = allOn.toDosEnabled = allOn.focusEnabled = true;
    EXPECT_TRUE(NotificationRoutingPolicy::suppressedKinds(allOn).empty());

    SourceSettings onePlayer = allOn;
    onePlayer.otherPlayersEnabled = false;
    // Two player switches feed the media kind, so it stays visible while either is on.
    EXPECT_TRUE(NotificationRoutingPolicy::suppressedKinds(onePlayer).empty());

    SourceSettings allOff = allOn;
    allOff.volumeEnabled = allOff.powerEnabled = allOff.connectivityEnabled = allOff.timerEnabled = false;
    allOff.otherPlayersEnabled = allOff.spotifyEnabled = allOff.calendarEnabled = false;
    allOff.bluetoothAudioEnabled = allOff.toDosEnabled = allOff.focusEnabled = false;
    allOff.clipboardHistoryEnabled = false;
    // Ten of the switches map to these nine kinds, as the two player switches share media.
    // Clipboard history is off as well but adds no kind, and kinds without a switch here, such as
    // app messages, stay out of the set.
    const std::set<HUDKind> expected{HUDKind::volume, HUDKind::power,         HUDKind::connectivity,
                                     HUDKind::timer,  HUDKind::media,         HUDKind::calendar,
                                     HUDKind::tasks,  HUDKind::audioActivity, HUDKind::focus};
    EXPECT_EQ(NotificationRoutingPolicy::suppressedKinds(allOff), expected);
}

TEST(PeekNavigationPolicyTest, OnlyAPrimaryOpenUpdatesActionOfAnAppMessageOpensUpdates) {
    // Both update actions share an id and differ only in the last flag, so the flag alone decides
    // between the first two results.
    const HUDActionDescriptor primaryUpdates{"update.open", HUDActionKind::openUpdates(), true};
    const HUDActionDescriptor secondaryUpdates{"update.open", HUDActionKind::openUpdates(), false};
    const HUDActionDescriptor primaryDismiss{"dismiss", HUDActionKind::dismiss(), true};
    const auto peek = [](HUDKind kind, std::vector<HUDActionDescriptor> actions) {
        // The content is the same for each peek, which leaves the kind as the only reason the
        // media one is refused.
        return EventBuilder{.kind = kind, .content = MessageContent{}, .actions = std::move(actions)}.build();
    };
    // The matching action stands second, so the whole list has to be searched.
    EXPECT_TRUE(PeekNavigationPolicy::opensUpdates(peek(HUDKind::appMessage, {primaryDismiss, primaryUpdates})));
    // One action is primary and another opens updates, but a single action must be both.
    EXPECT_FALSE(PeekNavigationPolicy::opensUpdates(peek(HUDKind::appMessage, {primaryDismiss, secondaryUpdates})));
    EXPECT_FALSE(PeekNavigationPolicy::opensUpdates(peek(HUDKind::media, {primaryUpdates})));
}

}  // namespace
}  // namespace nimbrel
