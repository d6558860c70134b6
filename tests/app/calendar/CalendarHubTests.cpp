// The calendar hub starts empty and disabled, and wakes the observers of a property only when a write
// really changes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calendar/CalendarHub.h"

namespace nimbrel {
namespace {

using State = CalendarHub::SourceState;

// The "é" is written as the two bytes C3 A9, the composed form, so that a test can set it against
// the decomposed one. Each call builds a fresh, equal value.
CalendarContent standup() {
    return {.eventIdentifier = "e1",
            .title = "Caf\xC3\xA9 standup",
            .startDate = Date{600},
            .endDate = Date{1800},
            .calendarColorHex = "#FF9500"};
}

TEST(CalendarHubTest, StartsDisabledWithNothingToShow) {
    const CalendarHub hub;
    EXPECT_FALSE(hub.isEnabled().value());
    EXPECT_EQ(hub.sourceState().value(), State::disabled);
    EXPECT_EQ(hub.next().value(), std::nullopt);
    EXPECT_TRUE(hub.upcoming().value().empty());
}

// `second` is written over a list that holds just `standup()`, and `notifies` says whether that
// counts as a change.
struct UpcomingWrite {
    std::string name;
    std::vector<CalendarContent> second;
    bool notifies;
};

TEST(CalendarHubTest, UpcomingNotifiesOnlyWhenAnEventChanges) {
    CalendarContent decomposed = standup();
    // A plain "e" followed by the combining acute accent, bytes CC 81. The bytes differ from those
    // in `standup()` but the text is canonically equivalent, so it must not wake an observer.
    decomposed.title = "Cafe\xCC\x81 standup";
    CalendarContent recoloured = standup();
    recoloured.calendarColorHex = "#34C759";
    CalendarContent later = standup();
    later.endDate = Date{1801};
    const std::vector<UpcomingWrite> cases{
        {"the same list", {standup()}, false},        {"the title in another Unicode form", {decomposed}, false},
        {"one colour changed", {recoloured}, true},   {"one end a second later", {later}, true},
        {"one more event", {standup(), later}, true}, {"no events", {}, true},
    };
    for (const UpcomingWrite& write : cases) {
        SCOPED_TRACE(write.name);
        // A new hub for each row, so no row starts from what the previous one wrote.
        CalendarHub hub;
        // Written before the observer is added, so this first change is not counted.
        hub.setUpcoming({standup()});
        int notifications = 0;
        const Subscription observation = hub.upcoming().addObserver([&](const auto&) { ++notifications; });
        hub.setUpcoming(CalendarContentList(write.second));
        EXPECT_EQ(notifications, write.notifies ? 1 : 0);
        // The value must equal the last write even when nobody was told. For the decomposed title
        // this holds with either form stored, since the comparison treats the two as equal.
        EXPECT_EQ(hub.upcoming().value(), CalendarContentList(write.second));
    }
}

TEST(CalendarHubTest, ScalarPropertiesNotifyOnlyOnChange) {
    CalendarHub hub;
    int enabled = 0;
    int states = 0;
    int nexts = 0;
    const Subscription enabledObservation = hub.isEnabled().addObserver([&](bool) { ++enabled; });
    const Subscription stateObservation = hub.sourceState().addObserver([&](State) { ++states; });
    const Subscription nextObservation = hub.next().addObserver([&](const auto&) { ++nexts; });

    // These are the values a new hub already has, so the first write of each must stay silent too.
    hub.setEnabled(false);
    hub.setSourceState(State::disabled);
    hub.setNext(std::nullopt);
    // The counters can only grow, so a sum of zero means that each of them is zero.
    EXPECT_EQ(enabled + states + nexts, 0);

    hub.setEnabled(true);
    hub.setSourceState(State::loading);
    hub.setSourceState(State::loading);
    hub.setNext(standup());
    hub.setNext(standup());
    // Clearing the event is a change like setting it: of the three writes to `next`, the first and
    // the last count and the repeated one does not.
    hub.setNext(std::nullopt);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(states, 1);
    EXPECT_EQ(nexts, 2);
}

TEST(CalendarHubTest, CalendarsAndCreationStateNotifyOnlyOnChange) {
    CalendarHub hub;
    EXPECT_TRUE(hub.calendarDescriptors().value().empty());
    EXPECT_EQ(hub.mutationState().value(), CalendarMutationState::idle());
    int calendars = 0;
    int creations = 0;
    const Subscription calendarObservation = hub.calendarDescriptors().addObserver([&](const auto&) { ++calendars; });
    const Subscription creationObservation = hub.mutationState().addObserver([&](const auto&) { ++creations; });
    const CalendarDescriptor work{.id = "w", .title = "Work", .isWritable = true};
    // Differs from `work` in the writable flag alone, so the comparison has to cover that flag and
    // not just the id and title.
    CalendarDescriptor readOnlyWork = work;
    readOnlyWork.isWritable = false;

    hub.setCalendarDescriptors({work});
    hub.setCalendarDescriptors({work});
    hub.setCalendarDescriptors({readOnlyWork});
    EXPECT_EQ(calendars, 2);

    hub.setMutationState(CalendarMutationState::idle());
    hub.setMutationState(CalendarMutationState::failed(CalendarMutationError::emptyTitle));
    hub.setMutationState(CalendarMutationState::failed(CalendarMutationError::emptyTitle));
    // Still a failure, but for another reason. The error is part of the state, so this counts as
    // the second change after the move from idle to failed.
    hub.setMutationState(CalendarMutationState::failed(CalendarMutationError::saveFailed));
    EXPECT_EQ(creations, 2);
}

// Loading counts as showing, so events stay in view while the source is read; `empty` shows as
// well, since it describes a readable source without events.
TEST(CalendarHubTest, EventsShowWhileTheSourceLoadsOrHasFullAccess) {
    const std::vector<std::pair<State, bool>> cases{
        {State::disabled, false}, {State::loading, true}, {State::needsPermission, false},
        {State::denied, false},   {State::active, true},  {State::empty, true},
    };
    for (const auto& [state, shows] : cases) {
        // A scoped enum has no stream output of its own, so the failure message prints its number.
        EXPECT_EQ(CalendarHub::showsEvents(state), shows) << static_cast<int>(state);
    }
}

}  // namespace
}  // namespace nimbrel
