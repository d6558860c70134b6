/*
 * Runs the store and a real router against each other and checks both sides. Submitted events
 * enter the router, whose decisions the store reads when the executor runs; the store's mode
 * changes, completions and hand-backs reach the router the same way. The fixture's helpers let
 * this exchange finish, while a direct call on the store or the router leaves it pending, and that
 * is how tests make the two disagree for a moment. The shared set-up activates the island, which
 * leaves it compact, and empties the mode reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/events/PresentationPolicy.h"
#include "tests/app/shell/HUDStoreFixture.h"

#include <QString>

#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;
using testing_support::eventID;
using testing_support::HUDStoreFixture;
using testing_support::LogCapture;
using testing_support::ModeReport;
using testing_support::PrintTo;
using testing_support::sampleEvent;

// Stopping one attosecond short of a deadline and then adding it shows that a time-out comes
// exactly when it is due, not merely around then.
constexpr Duration attosecond = Duration::fromAttoseconds(1);
const std::string deferralLine = "deferred presentation after mode reconciliation";

// Compares category and whole message, so a reworded log line in the store counts as none.
std::size_t deferralLines(const LogCapture& log) {
    return static_cast<std::size_t>(std::ranges::count_if(log.lines(), [](const auto& line) {
        return line.category == "com.nimbrel.app.hud" && line.message == deferralLine;
    }));
}

// A newer event with the key of sampleEvent(1), so that the router coalesces it into that one.
HUDEvent newerSampleOne(const Uuid& id) {
    return EventBuilder{.id = id,
                        .sourceID = SourceID::app(),
                        .kind = HUDKind::appMessage,
                        .semanticKey = "sample.1",
                        .content = MessageContent{"newer"},
                        .createdAt = MonotonicInstant()}
        .build();
}

class HUDStoreMainLoopTest : public HUDStoreFixture {
protected:
    // Activation is itself reported to the mode observer. Clearing the list lets each test compare
    // its reports from an empty start.
    HUDStoreMainLoopTest() {
        apply(HUDInput::activate());
        modeReports.clear();
    }
};

TEST_F(HUDStoreMainLoopTest, OneEventTravelsFromSubmissionToDismissalOnTime) {
    std::vector<HUDEvent> presented;
    const Subscription announcement =
        store->addPresentEventObserver([&](const HUDEvent& event) { presented.push_back(event); });
    const HUDEvent first = sampleEvent(1, Duration::milliseconds(1600));
    const HUDEvent second = sampleEvent(2);

    submit(first);
    submit(second);
    EXPECT_EQ(mode(), HUDMode::peek(first.id()));
    EXPECT_EQ(store->activeEvent().value(), first);
    EXPECT_EQ(store->lastEvent().value(), first);
    // Both events have normal priority, so the second does not displace the first but waits in the
    // router.
    EXPECT_EQ(router->pendingCount(), 1u);

    advance(Duration::milliseconds(1600) - attosecond);
    EXPECT_EQ(mode(), HUDMode::peek(first.id()));

    // The time-out completes the first event in the router, which presents the queued one at once.
    advance(attosecond);
    EXPECT_EQ(mode(), HUDMode::peek(second.id()));
    EXPECT_EQ(store->activeEvent().value(), second);
    EXPECT_EQ(router->activeEvent(), second);

    // Without a peek time of its own the second event peeks for the base time.
    advance(HUDStore::initialPeekDuration - attosecond);
    EXPECT_EQ(mode(), HUDMode::peek(second.id()));
    advance(attosecond);
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    EXPECT_EQ(store->lastEvent().value(), second);  // a completed event stays the last one
    EXPECT_EQ(router->activeEvent(), std::nullopt);
    EXPECT_EQ(router->diagnosticsSnapshot().presented, 2);

    EXPECT_EQ(presented, (std::vector<HUDEvent>{first, second}));
    // A compact report stands between the two peeks: the store ends the first presentation itself,
    // before the router's next one reaches it, although both happen while the same advance
    // settles.
    EXPECT_EQ(modeReports, (std::vector<ModeReport>{{HUDMode::peek(first.id()), false},
                                                    {HUDMode::compact(), false},
                                                    {HUDMode::peek(second.id()), false},
                                                    {HUDMode::compact(), false}}));
}

TEST_F(HUDStoreMainLoopTest, PeekTimeFollowsTheStoresPreferences) {
    // The override for the kind replaces the event's own one second, and extended time-outs double
    // it: 3 s × 2 = 6 s. The event's second would have given 2 s.
    store->applySettings(
        {.extendedTimeouts = true, .peekDurationOverrides = {{HUDKind::volume, Duration::seconds(3)}}});
    submit(sampleEvent(1, Duration::seconds(1), HUDPriority::normal, HUDKind::volume));

    advance(Duration::seconds(6) - attosecond);
    EXPECT_EQ(mode(), HUDMode::peek(eventID(1)));
    advance(attosecond);
    EXPECT_EQ(mode(), HUDMode::compact());
}

TEST_F(HUDStoreMainLoopTest, APeekOfNoTimeEndsAfterItsPresentationHasBeenPublished) {
    submit(sampleEvent(1, Duration::zero()));

    // Both reports must be there although no time passes between them. An event ended before it
    // was published would leave the observers without its peek.
    EXPECT_EQ(modeReports, (std::vector<ModeReport>{{HUDMode::peek(eventID(1)), false}, {HUDMode::compact(), false}}));
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    EXPECT_EQ(router->activeEvent(), std::nullopt);
}

TEST_F(HUDStoreMainLoopTest, ValidatorsRunInOrderAndTheFirstRefusalCompletesTheEventInTheRouter) {
    std::vector<std::string> calls;
    int presentations = 0;
    const Subscription first = store->addPresentationValidator([&](const HUDEvent&) {
        calls.push_back("first");
        return true;
    });
    const Subscription second = store->addPresentationValidator([&](const HUDEvent& event) {
        calls.push_back("second");
        // Refuses the first event only, so the same three validators show a refusal and then a
        // full pass.
        return event.id() != eventID(1);
    });
    const Subscription third = store->addPresentationValidator([&](const HUDEvent&) {
        calls.push_back("third");
        return true;
    });
    // Both kinds of observer raise one counter, so a single presentation adds 2 and a refused
    // event must add nothing.
    const Subscription announcement = store->addPresentEventObserver([&](const HUDEvent&) { ++presentations; });
    const Subscription observer = store->addPresentationObserver([&](const HUDEvent&) { ++presentations; });

    submit(sampleEvent(1));
    submit(sampleEvent(2));  // queued behind the first until the router hears it was completed
    settle();

    // The second validator refuses event 1, so the third is not asked about it. The refusal frees
    // the router to send event 2, which passes all three: two calls, then three.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "second", "third"}));
    EXPECT_EQ(mode(), HUDMode::peek(eventID(2)));
    EXPECT_EQ(store->activeEvent().value(), sampleEvent(2));
    EXPECT_EQ(store->lastEvent().value(), sampleEvent(2));
    EXPECT_EQ(presentations, 2);  // the second event only
    EXPECT_EQ(router->activeEvent(), sampleEvent(2));
    EXPECT_EQ(router->pendingCount(), 0u);
}

TEST_F(HUDStoreMainLoopTest, PresentationCallbacksHearOfTheEventAfterTheStoreShowsIt) {
    std::vector<std::string> calls;
    // The subscription is handed back and must be held by the caller, since dropping it ends the
    // observation. The name is captured by value because it is a parameter that is gone when the
    // callback runs.
    const auto presentEvent = [&](std::string name) {
        return store->addPresentEventObserver([&, name](const HUDEvent& event) {
            EXPECT_EQ(store->activeEvent().value(), event);
            EXPECT_EQ(store->mode().value(), HUDMode::peek(event.id()));
            calls.push_back(name);
        });
    };
    const auto presentation = [&](std::string name) {
        return store->addPresentationObserver([&, name](const HUDEvent&) { calls.push_back(name); });
    };
    // Subscribed interleaved: the present-event observers still all come first, each list in its order.
    const Subscription first = presentation("observer 1");
    const Subscription announcement = presentEvent("present event 1");
    const Subscription second = presentation("observer 2");
    const Subscription another = presentEvent("present event 2");

    submit(sampleEvent(1));

    EXPECT_EQ(calls, (std::vector<std::string>{"present event 1", "present event 2", "observer 1", "observer 2"}));
}

TEST_F(HUDStoreMainLoopTest, ADroppedSubscriptionSilencesItsObserver) {
    struct Case {
        const char* name;
        std::function<Subscription(HUDStore&, int& calls)> observe;
    };
    const Case cases[] = {
        {"mode observer",
         [](HUDStore& hud, int& calls) { return hud.addModeObserver([&calls](const HUDMode&, bool) { ++calls; }); }},
        {"present-event observer",
         [](HUDStore& hud, int& calls) { return hud.addPresentEventObserver([&calls](const HUDEvent&) { ++calls; }); }},
        {"presentation observer",
         [](HUDStore& hud, int& calls) { return hud.addPresentationObserver([&calls](const HUDEvent&) { ++calls; }); }},
        {"presentation validator",
         [](HUDStore& hud, int& calls) {
             // The comparison is true on every call here, so this validator counts without
             // refusing the event.
             return hud.addPresentationValidator([&calls](const HUDEvent&) { return ++calls > 0; });
         }},
    };
    std::uint8_t number = 0;
    const auto presentAndEnd = [&] {
        // A new number brings a new semantic key, so no event is merged into an earlier one.
        submit(sampleEvent(++number));
        // The event has no peek time of its own, so the base time ends it and the next round
        // starts from a compact island.
        advance(HUDStore::initialPeekDuration);
    };
    for (const Case& c : cases) {
        // Declared before the subscription, so that the counter outlives the callback that refers
        // to it.
        int calls = 0;
        Subscription subscription = c.observe(*store, calls);
        presentAndEnd();
        const int heard = calls;
        // Without this check an observer that was never called would pass the comparison after the
        // reset as well.
        EXPECT_GT(heard, 0) << c.name;

        subscription.reset();
        presentAndEnd();
        EXPECT_EQ(calls, heard) << c.name;
        EXPECT_EQ(mode(), HUDMode::compact()) << c.name;
    }
}

TEST_F(HUDStoreMainLoopTest, AnUpdateOfThePeekingEventRestartsItsTimerWithTheNewPeekTime) {
    submit(sampleEvent(1, Duration::seconds(2)));
    advance(Duration::seconds(1));

    EventBuilder update = EventBuilder::message(9);
    update.semanticKey = "sample.1";
    update.content = MessageContent{"newer"};
    update.peekDuration = Duration::seconds(3);
    const HUDEvent newer = update.build();
    // Sent one second into a two-second peek. The new three seconds count from now, so the end
    // moves from 2 s to 4 s after the first submission.
    submit(newer);
    // The router keeps the ID of the event it already shows and takes the rest from the newer one,
    // so number 9 does not appear in the store.
    const HUDEvent shown = newer.replacingID(eventID(1));
    EXPECT_EQ(store->activeEvent().value(), shown);
    EXPECT_EQ(store->lastEvent().value(), shown);

    // The first deadline passes without effect; the update peeks its own three seconds.
    advance(Duration::seconds(3) - attosecond);
    EXPECT_EQ(mode(), HUDMode::peek(eventID(1)));
    advance(attosecond);
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(store->lastEvent().value(), shown);
}

TEST_F(HUDStoreMainLoopTest, AnUpdateWhileExpandedReplacesTheEventsWithoutTouchingTheMachine) {
    submit(sampleEvent(1));
    apply(HUDInput::clickActivated());
    // Drops the report of the expansion, so that an empty list at the end speaks of the update
    // alone.
    modeReports.clear();

    const HUDEvent newer = newerSampleOne(eventID(7));
    submit(newer);

    // The active event changes even though the mode does not: an expanded mode names no event, so
    // there is nothing in it to replace.
    EXPECT_EQ(store->activeEvent().value(), newer.replacingID(eventID(1)));
    EXPECT_EQ(store->lastEvent().value(), newer.replacingID(eventID(1)));
    EXPECT_EQ(mode(), HUDMode::expanded());
    EXPECT_TRUE(modeReports.empty());
}

TEST_F(HUDStoreMainLoopTest, AnUpdateForAnEventTheStoreNoLongerShowsIsHandedBack) {
    LogCapture log;
    submit(sampleEvent(1));
    store->dismissActiveEvent();
    // Before the router hears of the dismissal it coalesces a newer event into the one it shows.
    router->submit(newerSampleOne(eventID(8)));
    settle();

    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    // The last event keeps its old content as well. A handed-back update leaves no trace in the
    // store besides the log line.
    EXPECT_EQ(store->lastEvent().value(), sampleEvent(1));
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(deferralLines(log), 1u);
}

TEST_F(HUDStoreMainLoopTest, ACriticalEventWhileExpandedIsHandedBackOnceAndPeeksAfterTheCollapse) {
    LogCapture log;
    apply(HUDInput::dragEntered());
    submit(sampleEvent(5, Duration::seconds(2), HUDPriority::critical));

    EXPECT_EQ(mode(), HUDMode::expanded());
    // The router did send the critical event to the open island, but the store did not take it. It
    // went back to waiting in the queue, so it is neither active nor lost.
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    EXPECT_EQ(router->activeEvent(), std::nullopt);
    EXPECT_EQ(router->pendingCount(), 1u);

    // An input that keeps the island expanded is still reported, and the router keeps waiting.
    EXPECT_TRUE(apply(HUDInput::dropCompleted()));
    EXPECT_EQ(mode(), HUDMode::expanded());
    EXPECT_EQ(router->activeEvent(), std::nullopt);
    // Presented once and taken back once. Both counts stay at 1 after the drop, which shows that
    // the router does not offer the event again while the island remains expanded.
    EXPECT_EQ(router->diagnosticsSnapshot().presented, 1);
    EXPECT_EQ(router->diagnosticsSnapshot().reconciledModeMismatch, 1);
    EXPECT_EQ(deferralLines(log), 1u);

    apply(HUDInput::collapseRequested());
    EXPECT_EQ(mode(), HUDMode::peek(eventID(5)));
    EXPECT_EQ(store->activeEvent().value(), sampleEvent(5, Duration::seconds(2), HUDPriority::critical));
    advance(Duration::seconds(2));
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(router->activeEvent(), std::nullopt);
    // Still one line: the second presentation met a compact island and was accepted.
    EXPECT_EQ(deferralLines(log), 1u);
}

TEST_F(HUDStoreMainLoopTest, APresentationTheRouterSentBeforeHearingOfTheExpansionIsHandedBack) {
    LogCapture log;
    // Called on the store directly, so it is expanded at once while its message to the router
    // still waits on the executor.
    store->apply(HUDInput::clickActivated());
    router->submit(sampleEvent(1));  // the router still believes the island is compact
    settle();

    EXPECT_EQ(mode(), HUDMode::expanded());
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    // An event that was handed back does not become the last event, since it was not shown.
    EXPECT_EQ(store->lastEvent().value(), std::nullopt);
    EXPECT_EQ(router->pendingCount(), 1u);
    EXPECT_EQ(deferralLines(log), 1u);

    apply(HUDInput::collapseRequested());
    EXPECT_EQ(mode(), HUDMode::peek(eventID(1)));
}

TEST_F(HUDStoreMainLoopTest, ExpandingDuringAPeekStopsTheTimerAndTheCollapseCompletesTheEvent) {
    submit(sampleEvent(1));
    apply(HUDInput::clickActivated());
    advance(Duration::seconds(10));
    EXPECT_EQ(mode(), HUDMode::expanded());
    EXPECT_EQ(store->activeEvent().value(), sampleEvent(1));

    // The event came along through the expansion with its timer stopped, so collapsing has to
    // complete it. It does not return to peeking, unlike an event that was handed back and waited
    // in the router.
    apply(HUDInput::collapseRequested());
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    EXPECT_EQ(router->activeEvent(), std::nullopt);
}

TEST_F(HUDStoreMainLoopTest, DismissalsFromTheRouterClearOnlyWhatTheyConcern) {
    submit(sampleEvent(1));
    submit(sampleEvent(2));  // queued

    PresentationPolicy off = PresentationPolicy::defaultPolicy();
    off.hudEnabled = false;
    router->updatePolicy(off, std::nullopt);  // drops the shown and the queued event
    settle();

    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    // The last event is cleared too. An event that ran to its end stays the last one, but a
    // dropped one does not.
    EXPECT_EQ(store->lastEvent().value(), std::nullopt);
}

TEST_F(HUDStoreMainLoopTest, ADroppedEventThatWasNeitherShownNorLastChangesNothing) {
    submit(sampleEvent(1));
    // Lets event 1 run to its end, so it is no longer active but still the last event. The policy
    // below then drops event 2 alone, whose ID matches neither.
    advance(HUDStore::initialPeekDuration);
    apply(HUDInput::clickActivated());
    submit(sampleEvent(2));  // waits while the island is open
    modeReports.clear();

    PresentationPolicy off = PresentationPolicy::defaultPolicy();
    off.hudEnabled = false;
    router->updatePolicy(off, std::nullopt);
    settle();

    EXPECT_EQ(mode(), HUDMode::expanded());
    EXPECT_EQ(store->lastEvent().value(), sampleEvent(1));
    EXPECT_TRUE(modeReports.empty());
}

struct DismissCase {
    const char* name;
    std::vector<HUDInput> before;  // after presenting event 1
    // When false, the inputs run on an island that has not shown any event, and the dismissal
    // finds nothing active.
    bool eventShown;
    // Checked right after the dismissal and again after ten seconds, so a late time-out cannot
    // change it unnoticed.
    HUDMode modeAfter;
};

class HUDStoreDismissTest : public HUDStoreMainLoopTest, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(HUDStoreDismissTest, DismissingTheActiveEventEndsItsPresentation) {
    const DismissCase& c = GetParam();
    if (c.eventShown) {
        submit(sampleEvent(1));
    }
    for (const HUDInput& input : c.before) {
        apply(input);
    }
    store->dismissActiveEvent();
    settle();

    EXPECT_EQ(mode(), c.modeAfter);
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    EXPECT_EQ(router->activeEvent(), std::nullopt);
    advance(Duration::seconds(10));  // no timer left behind
    EXPECT_EQ(mode(), c.modeAfter);
}

// Every case ends compact: a dismissal also collapses an expanded island, even with no event to
// dismiss, and leaves a compact one as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, HUDStoreDismissTest,
    ::testing::Values(DismissCase{"peeking", {}, true, HUDMode::compact()},
                      DismissCase{"carriedWhileExpanded", {HUDInput::clickActivated()}, true, HUDMode::compact()},
                      DismissCase{"nothingShownExpanded", {HUDInput::clickActivated()}, false, HUDMode::compact()},
                      DismissCase{"nothingShownCompact", {}, false, HUDMode::compact()}),
    testing_support::CaseName());

// The router decides more than its stream keeps before the store reads any of it; the store then
// takes the router's active event as the truth. Every case but the first starts with sample 1 shown.
struct ResyncCase {
    const char* name;
    bool firstShown;
    std::function<void(EventRouter&)> burst;
    std::optional<HUDEvent> routerActive;
    // What the views are told is new: an event they already show is only updated.
    int presentations;
};

class HUDStoreResyncTest : public HUDStoreMainLoopTest, public ::testing::WithParamInterface<ResyncCase> {};

TEST_P(HUDStoreResyncTest, AfterLostOutputsTheStoreShowsWhatTheRouterHolds) {
    const ResyncCase& c = GetParam();
    if (c.firstShown) {
        submit(sampleEvent(1));
    }
    int presentations = 0;
    // Subscribed after sample 1 has been shown, so only presentations caused by the burst are
    // counted.
    const Subscription observation = store->addPresentationObserver([&](const HUDEvent&) { ++presentations; });
    // Works on the router without settling in between. The outputs pile up unread until the settle
    // below, which is what makes the stream lose some.
    c.burst(*router);
    settle();

    EXPECT_EQ(router->activeEvent(), c.routerActive);
    EXPECT_EQ(store->activeEvent().value(), c.routerActive);
    // Kept only for an event the router still holds: one it stopped holding unheard may have been dropped.
    EXPECT_EQ(store->lastEvent().value(), c.routerActive);
    EXPECT_EQ(mode(), c.routerActive ? HUDMode::peek(c.routerActive->id()) : HUDMode::compact());
    EXPECT_EQ(presentations, c.presentations);
}

// Submits the events numbered `first` to `last` under the key of sample `keyOf`.
void submitUnderKey(EventRouter& router, int first, int last, std::uint8_t keyOf,
                    HUDPriority priority = HUDPriority::normal) {
    for (int number = first; number <= last; ++number) {
        router.submit(
            testing_support::sampleUnderKey(static_cast<std::uint8_t>(number), keyOf, std::nullopt, priority));
    }
}

// Suppresses by kind and leaves the HUD enabled. All samples in the bursts are app messages, so
// this reaches the shown event and those still waiting.
PresentationPolicy suppressingMessages() {
    PresentationPolicy policy = PresentationPolicy::defaultPolicy();
    policy.suppressedKinds.insert(HUDKind::appMessage);
    return policy;
}

// Events under one key merge into one that keeps the ID of the first and the content of the last.
// With the key of sample 2, number 66 therefore appears under ID 2 and is new to the views, which
// makes one presentation. With the key of sample 1 it appears under ID 1, which they already show,
// so none is counted. In the preempting case high priority lets ID 2 displace the normal event.
INSTANTIATE_TEST_SUITE_P(
    Cases, HUDStoreResyncTest,
    ::testing::Values(
        ResyncCase{"nothingShownThenOneKey", false, [](EventRouter& r) { submitUnderKey(r, 2, 66, 2); },
                   testing_support::sampleUnderKey(66, 2).replacingID(eventID(2)), 1},
        ResyncCase{"shownEventUpdated", true, [](EventRouter& r) { submitUnderKey(r, 2, 66, 1); },
                   testing_support::sampleUnderKey(66, 1).replacingID(eventID(1)), 0},
        ResyncCase{"shownEventPreempted", true, [](EventRouter& r) { submitUnderKey(r, 2, 66, 2, HUDPriority::high); },
                   testing_support::sampleUnderKey(66, 2, std::nullopt, HUDPriority::high).replacingID(eventID(2)), 1},
        // Eight wait, 64 more overflow the queue, then a policy drops the shown event.
        ResyncCase{"shownEventDropped", true,
                   [](EventRouter& r) {
                       // Numbers 2 to 73 are 72 events, 8 + 64. Each has its own key, so none of
                       // them merge.
                       for (int number = 2; number <= 73; ++number) {
                           r.submit(sampleEvent(static_cast<std::uint8_t>(number)));
                       }
                       r.updatePolicy(suppressingMessages(), std::nullopt);
                   },
                   std::nullopt, 0}),
    testing_support::CaseName());

TEST_F(HUDStoreMainLoopTest, DeactivatingAPeekingIslandCompletesTheEventAndHidesIt) {
    submit(sampleEvent(1));
    store->deactivate();
    settle();

    EXPECT_EQ(mode(), HUDMode::hidden());
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    EXPECT_EQ(router->activeEvent(), std::nullopt);
    // The event was completed and not put back: it was presented once, and the router has no
    // active event left.
    EXPECT_EQ(router->diagnosticsSnapshot().presented, 1);
}

TEST_F(HUDStoreMainLoopTest, EveryAcceptedInputIsReportedOnceAndAnIgnoredOneNotAtAll) {
    struct Step {
        HUDInput input;
        bool accepted;
    };
    // Each step starts in the mode the one before it left. The drag expands the island, a click on
    // an expanded island is ignored, and the second collapse finds it compact already.
    const std::vector<Step> steps{
        {HUDInput::dragEntered(), true},
        {HUDInput::dropCompleted(), true},  // stays expanded and is still reported
        {HUDInput::clickActivated(), false},
        {HUDInput::collapseRequested(), true},
        {HUDInput::collapseRequested(), false},
    };
    for (const Step& step : steps) {
        const std::size_t reportsBefore = modeReports.size();
        // The settle at the end of each step empties the executor, so any growth here is the one
        // message this input sends to the router.
        const std::size_t requestsBefore = main.pendingCount();
        EXPECT_EQ(store->apply(step.input), step.accepted);
        EXPECT_EQ(main.pendingCount() - requestsBefore, step.accepted ? 1u : 0u);
        // Measured before settling: the observer hears of the input during apply itself, not when
        // the executor runs.
        EXPECT_EQ(modeReports.size() - reportsBefore, step.accepted ? 1u : 0u);
        settle();
    }
}

TEST_F(HUDStoreMainLoopTest, AfterStopNothingIsReadOrTimedOut) {
    submit(sampleEvent(1));
    // Stopping does not tidy up. The peek stays as it was, with its event still active, because
    // neither the timer nor the router's outputs reach the store after this.
    store->stop();
    advance(Duration::seconds(10));
    submit(sampleEvent(2));

    EXPECT_EQ(mode(), HUDMode::peek(eventID(1)));
    EXPECT_EQ(store->activeEvent().value(), sampleEvent(1));
}

TEST_F(HUDStoreMainLoopTest, ARestartedLoopReadsTheRoutersNewStream) {
    // The fixture has already started the loop and nothing stops it first, so this covers a second
    // start on a running store.
    store->startConsuming();
    settle();
    submit(sampleEvent(1));

    EXPECT_EQ(mode(), HUDMode::peek(eventID(1)));
}

}  // namespace
}  // namespace nimbrel
