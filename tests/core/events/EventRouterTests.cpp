#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/events/EventRouter.h"
#include "core/events/HUDStateMachine.h"
#include "tests/core/events/RouterFixture.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::eventID;
using testing_support::EventSpec;
using testing_support::makeEvent;
using testing_support::policyWithDepth;
using testing_support::RouterFixture;
using Output = RouterOutput;

constexpr auto dropped = DismissReason::dropped;
constexpr auto completed = DismissReason::completed;

Duration seconds(double value) {
    return *Duration::fromSeconds(value);
}
// The instant that many seconds after the clock's origin.
MonotonicInstant instant(double value) {
    return MonotonicInstant::fromOrigin(seconds(value));
}

// One step of a sequence: at a time, do something, and see exactly these outputs.
struct Step {
    std::string name;
    double atSeconds;
    std::function<void(EventRouter&)> act;
    std::vector<RouterOutput> expected;
};

class EventRouterTests : public RouterFixture {
protected:
    void runSteps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            at(instant(step.atSeconds));
            step.act(router);
            EXPECT_EQ(outputs(), step.expected);
        }
    }

    // Shows `shown` on a compact island, then opens the island and queues `waiting` behind it.
    void showAndQueue(const HUDEvent& shown, const std::vector<HUDEvent>& waiting) {
        router.noteMode(HUDMode::compact());
        router.submit(shown);
        router.noteMode(HUDMode::expanded());
        for (const HUDEvent& event : waiting) {
            router.submit(event);
        }
        outputs();
    }
};

class ShallowRouterTests : public RouterFixture {
protected:
    ShallowRouterTests() : RouterFixture(policyWithDepth(2)) {}
};

TEST_F(EventRouterTests, presentsCoalescesPreemptsAndCoolsDownInTheWorkedOrder) {
    const HUDEvent v1 = makeEvent({1, HUDKind::volume, "volume.default", HUDPriority::normal, instant(10)});
    const HUDEvent v2 = makeEvent({2, HUDKind::volume, "volume.default", HUDPriority::high, instant(10.5)});
    const HUDEvent p1 = makeEvent({3, HUDKind::power, "power.state", HUDPriority::critical, instant(11)});
    const HUDEvent p2 = makeEvent({4, HUDKind::power, "power.state", HUDPriority::normal, instant(15)});
    const HUDEvent p3 = makeEvent({5, HUDKind::power, "power.state", HUDPriority::normal, instant(18)});
    const HUDEvent v2AsV1 = v2.replacingID(v1.id());
    router.noteMode(HUDMode::compact());

    runSteps({
        {"V1 presented", 10, [&](EventRouter& r) { r.submit(v1); }, {Output::present(v1)}},
        {"V2 merged into V1", 10.5, [&](EventRouter& r) { r.submit(v2); }, {Output::update(v2AsV1)}},
        {"P1 pre-empts", 11, [&](EventRouter& r) { r.submit(p1); }, {Output::present(p1)}},
        {"P1 completed",
         13,
         [&](EventRouter& r) { r.completePresentation(p1.id()); },
         {Output::dismiss(p1.id(), completed), Output::present(v2AsV1)}},
        {"P2 cooling down", 15, [&](EventRouter& r) { r.submit(p2); }, {}},
        {"P3 at the end of the cooldown", 18, [&](EventRouter& r) { r.submit(p3); }, {}},
    });

    RouterDiagnostics expected;
    expected.submitted = 5;
    expected.presented = 3;
    expected.coalesced = 1;
    expected.droppedCooldown = 1;
    expected.enqueued = 1;
    EXPECT_EQ(router.diagnosticsSnapshot(), expected);
    EXPECT_EQ(router.activeEvent(), v2AsV1);
    EXPECT_EQ(router.pendingCount(), 1U);
}

TEST_F(EventRouterTests, anExpandedIslandAdmitsOnlyCriticalEvents) {
    const HUDEvent normal = makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal});
    const HUDEvent critical = makeEvent({2, HUDKind::power, "power.state", HUDPriority::critical});
    router.noteMode(HUDMode::expanded());

    runSteps({
        {"normal queued", 0, [&](EventRouter& r) { r.submit(normal); }, {}},
        {"critical presented", 0, [&](EventRouter& r) { r.submit(critical); }, {Output::present(critical)}},
        {"critical completed",
         1,
         [&](EventRouter& r) { r.completePresentation(critical.id()); },
         {Output::dismiss(critical.id(), completed)}},
        {"collapsed", 1, [&](EventRouter& r) { r.noteMode(HUDMode::compact()); }, {Output::present(normal)}},
    });
}

TEST_F(ShallowRouterTests, keepsTheQueueOrderedByPriorityAndTrimsItsTail) {
    const HUDEvent low = makeEvent({1, HUDKind::media, "media.nowplaying", HUDPriority::low});
    const HUDEvent high = makeEvent({2, HUDKind::calendar, "calendar.next", HUDPriority::high});
    const HUDEvent normal = makeEvent({3, HUDKind::tasks, "tasks.today", HUDPriority::normal});

    router.submit(low);
    router.submit(high);
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{});
    router.submit(normal);

    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::dismiss(low.id(), dropped)});
    EXPECT_EQ(router.diagnosticsSnapshot().enqueued, 3);
    EXPECT_EQ(router.diagnosticsSnapshot().droppedOverflow, 1);
    // The queue is [high, normal]: an open island presents its head first.
    router.noteMode(HUDMode::compact());
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::present(high)});
    router.completePresentation(high.id());
    EXPECT_EQ(outputs(), (std::vector<RouterOutput>{Output::dismiss(high.id(), completed), Output::present(normal)}));
}

TEST_F(EventRouterTests, aPreemptionMayOverfillTheQueueUntilTheNextEnqueue) {
    for (std::uint8_t number = 1; number <= 8; ++number) {
        router.submit(makeEvent({number, HUDKind::appMessage, "message." + std::to_string(number), HUDPriority::low}));
    }
    const HUDEvent shown = makeEvent({9, HUDKind::appMessage, "message.shown", HUDPriority::normal});
    router.noteMode(HUDMode::compact());  // presents the first low event
    outputs();
    const HUDEvent preempting = makeEvent({10, HUDKind::appMessage, "message.preempting", HUDPriority::high});

    router.submit(shown);  // pre-empts the low one, which returns to the head: 8 waiting
    router.submit(preempting);

    EXPECT_EQ(outputs(), (std::vector<RouterOutput>{Output::present(shown), Output::present(preempting)}));
    EXPECT_EQ(router.pendingCount(), 9U);

    router.submit(makeEvent({11, HUDKind::appMessage, "message.late", HUDPriority::background}));
    // The newcomer and the newest low event leave from the tail.
    EXPECT_EQ(outputs(),
              (std::vector<RouterOutput>{Output::dismiss(eventID(11), dropped), Output::dismiss(eventID(8), dropped)}));
    EXPECT_EQ(router.pendingCount(), 8U);
    EXPECT_EQ(router.diagnosticsSnapshot().droppedOverflow, 2);
}

// A producer withdraws the events of a key that no longer hold: the one waiting behind a pre-emption and
// the one shown leave as dropped, the next one shows, and no cooldown or counter records them.
TEST_F(EventRouterTests, withdrawingAKeyDropsItsQueuedAndActiveEventsAndPresentsTheNext) {
    const HUDEvent countdown = makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal});
    const HUDEvent power = makeEvent({2, HUDKind::power, "power.state", HUDPriority::high});
    const HUDEvent media = makeEvent({3, HUDKind::media, "media.nowplaying", HUDPriority::low});
    const HUDEvent powerAgain = makeEvent({4, HUDKind::power, "power.state", HUDPriority::high});
    router.noteMode(HUDMode::compact());
    router.submit(countdown);
    router.submit(power);
    router.submit(media);
    outputs();

    runSteps({
        {"the waiting countdown",
         10,
         [](EventRouter& r) { r.withdraw("timer.main"); },
         {Output::dismiss(countdown.id(), dropped)}},
        {"another key", 10, [](EventRouter& r) { r.withdraw("calendar.next"); }, {}},
        {"the shown event",
         10,
         [](EventRouter& r) { r.withdraw("power.state"); },
         {Output::dismiss(power.id(), dropped), Output::present(media)}},
        {"its key is not cooling down",
         11,
         [&](EventRouter& r) { r.submit(powerAgain); },
         {Output::present(powerAgain)}},
    });

    RouterDiagnostics expected;
    expected.submitted = 4;
    expected.presented = 4;
    expected.enqueued = 1;
    EXPECT_EQ(router.diagnosticsSnapshot(), expected);
    EXPECT_EQ(router.pendingCount(), 1U) << "only the pre-empted media event waits";
}

TEST_F(EventRouterTests, aHiddenIslandPresentsNothingButStillLetsAHigherPriorityPreempt) {
    const HUDEvent shown = makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal});
    const HUDEvent urgent = makeEvent({2, HUDKind::power, "power.state", HUDPriority::high});
    router.noteMode(HUDMode::compact());
    router.submit(shown);
    router.noteMode(HUDMode::hidden());
    outputs();

    router.submit(urgent);
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::present(urgent)});

    router.completePresentation(urgent.id());
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::dismiss(urgent.id(), completed)});
    EXPECT_EQ(router.pendingCount(), 1U);
}

TEST_F(EventRouterTests, coalescingKeepsTheIdOfTheHeldEvent) {
    router.noteMode(HUDMode::compact());
    const HUDEvent shown = makeEvent({1, HUDKind::media, "media.nowplaying", HUDPriority::normal});
    const HUDEvent waiting = makeEvent({2, HUDKind::calendar, "calendar.next", HUDPriority::low});
    const HUDEvent before = makeEvent({3, HUDKind::tasks, "tasks.today", HUDPriority::normal});
    router.submit(shown);
    router.submit(before);
    router.submit(waiting);
    outputs();

    // Into the active event: an update carrying the shown id and every other field of the newcomer.
    const HUDEvent newerShown = makeEvent({4, HUDKind::media, "media.nowplaying", HUDPriority::low, instant(3)});
    router.submit(newerShown);
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::update(newerShown.replacingID(shown.id()))});
    // The same event again changes nothing: no update.
    router.submit(newerShown);
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{});

    // Into a queued event: replaced in place, silently, and not re-sorted by its new priority.
    const HUDEvent newerWaiting = makeEvent({5, HUDKind::calendar, "calendar.next", HUDPriority::critical});
    router.submit(newerWaiting);
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{});
    router.completePresentation(shown.id());
    router.completePresentation(before.id());
    EXPECT_EQ(outputs(), (std::vector<RouterOutput>{Output::dismiss(shown.id(), completed), Output::present(before),
                                                    Output::dismiss(before.id(), completed),
                                                    Output::present(newerWaiting.replacingID(waiting.id()))}));
    EXPECT_EQ(router.diagnosticsSnapshot().coalesced, 3);
    EXPECT_EQ(router.diagnosticsSnapshot().enqueued, 2);
}

TEST_F(EventRouterTests, semanticKeysMatchWhenCanonicallyEquivalent) {
    router.noteMode(HUDMode::compact());
    const HUDEvent composed = makeEvent({1, HUDKind::appMessage, "caf\u00e9", HUDPriority::normal});
    const HUDEvent decomposed = makeEvent({2, HUDKind::appMessage, "cafe\u0301", HUDPriority::normal});
    const HUDEvent otherCase = makeEvent({3, HUDKind::appMessage, "CAF\u00c9", HUDPriority::normal});

    router.submit(composed);
    router.submit(decomposed);
    router.submit(otherCase);

    EXPECT_EQ(router.diagnosticsSnapshot().coalesced, 1);
    EXPECT_EQ(router.diagnosticsSnapshot().enqueued, 1);
}

// Power cools down for 5 s after a completion at 13 s; the anchor is per key, the length per kind.
TEST(EventRouterBoundaryTests, aCooldownHoldsStrictlyBeforeItsEnd) {
    struct Case {
        std::string name;
        HUDKind kind;
        std::string key;
        MonotonicInstant submittedAt;
        bool refused;
    };
    const MonotonicInstant end = instant(18);
    const Duration attosecond = Duration::fromAttoseconds(1);
    const std::vector<Case> cases{
        {"just before the end", HUDKind::power, "power.state", end - attosecond, true},
        {"at the end", HUDKind::power, "power.state", end, false},
        {"another key of the kind", HUDKind::power, "power.other", instant(14), false},
        {"a kind without a cooldown on the key", HUDKind::volume, "power.state", instant(14), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualTimeSource clock;
        ManualExecutor executor;
        EventRouter fresh(clock, executor, PresentationPolicy::defaultPolicy());
        fresh.noteMode(HUDMode::compact());
        clock.advance(seconds(13));
        fresh.submit(makeEvent({1, HUDKind::power, "power.state", HUDPriority::normal}));
        fresh.completePresentation(eventID(1));
        clock.advance(c.submittedAt - clock.now());

        fresh.submit(makeEvent({2, c.kind, c.key, HUDPriority::normal, c.submittedAt}));

        EXPECT_EQ(fresh.diagnosticsSnapshot().droppedCooldown, c.refused ? 1 : 0);
        EXPECT_EQ(fresh.activeEvent().has_value(), !c.refused);
    }
}

TEST_F(EventRouterTests, mergingIntoAHeldEventIsNeverRefusedByTheCooldown) {
    router.noteMode(HUDMode::compact());
    router.submit(makeEvent({1, HUDKind::power, "power.state", HUDPriority::normal}));
    router.completePresentation(eventID(1));
    at(instant(5));
    router.submit(makeEvent({2, HUDKind::power, "power.state", HUDPriority::normal}));
    router.completePresentation(eventID(2));
    at(instant(6));
    router.noteMode(HUDMode::expanded());
    // Cools down until 10 s: refused at 6 s even when a held event would take it.
    router.submit(makeEvent({3, HUDKind::power, "power.state", HUDPriority::normal}));
    EXPECT_EQ(router.diagnosticsSnapshot().droppedCooldown, 1);

    at(instant(10));
    router.submit(makeEvent({4, HUDKind::power, "power.state", HUDPriority::normal}));
    router.submit(makeEvent({5, HUDKind::power, "power.state", HUDPriority::normal}));
    EXPECT_EQ(router.diagnosticsSnapshot().droppedCooldown, 1);
    EXPECT_EQ(router.diagnosticsSnapshot().coalesced, 1);
}

TEST(EventRouterBoundaryTests, queuedEventsGoStaleOnlyStrictlyAfterTheirLimit) {
    struct Case {
        std::string name;
        std::optional<Duration> staleAfter;
        MonotonicInstant pruneAt;
        bool dropped;
    };
    const std::vector<Case> cases{
        {"at the limit", seconds(2), instant(12), false},
        {"an attosecond after", seconds(2), instant(12) + Duration::fromAttoseconds(1), true},
        {"without a limit", std::nullopt, instant(1'000'000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualTimeSource clock;
        ManualExecutor executor;
        EventRouter fresh(clock, executor, PresentationPolicy::defaultPolicy());
        fresh.submit(makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal, instant(10), c.staleAfter}));
        clock.advance(c.pruneAt - clock.now());

        fresh.noteMode(HUDMode::hidden());

        EXPECT_EQ(fresh.pendingCount(), c.dropped ? 0U : 1U);
        EXPECT_EQ(fresh.diagnosticsSnapshot().droppedStale, c.dropped ? 1 : 0);
    }
}

TEST_F(EventRouterTests, staleEventsAreTakenButPrunedOnceQueuedAndTheActiveOneNeverIs) {
    router.noteMode(HUDMode::compact());
    at(instant(20));
    const HUDEvent shown = makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal, instant(0), seconds(1)});
    const HUDEvent waiting =
        makeEvent({2, HUDKind::media, "media.nowplaying", HUDPriority::low, instant(0), seconds(1)});
    router.submit(shown);
    router.submit(waiting);
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::present(shown)});
    EXPECT_EQ(router.pendingCount(), 1U);

    // The stale queued event is pruned first, so the newcomer of its key is not merged into it.
    const HUDEvent newcomer = makeEvent({3, HUDKind::media, "media.nowplaying", HUDPriority::low, instant(20)});
    router.submit(newcomer);

    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::dismiss(waiting.id(), dropped)});
    EXPECT_EQ(router.activeEvent(), shown);
    EXPECT_EQ(router.diagnosticsSnapshot().coalesced, 0);
    EXPECT_EQ(router.diagnosticsSnapshot().enqueued, 2);
    router.completePresentation(shown.id());
    EXPECT_EQ(outputs(),
              (std::vector<RouterOutput>{Output::dismiss(shown.id(), completed), Output::present(newcomer)}));
}

TEST_F(EventRouterTests, completingAnotherEventChangesNothing) {
    router.noteMode(HUDMode::compact());
    const HUDEvent shown = makeEvent({1, HUDKind::power, "power.state", HUDPriority::normal});
    router.submit(shown);
    outputs();

    router.completePresentation(eventID(9));

    EXPECT_EQ(outputs(), std::vector<RouterOutput>{});
    EXPECT_EQ(router.activeEvent(), shown);
    router.completePresentation(shown.id());
    router.submit(makeEvent({2, HUDKind::power, "power.state", HUDPriority::normal}));
    EXPECT_EQ(router.diagnosticsSnapshot().droppedCooldown, 1);
}

TEST_F(EventRouterTests, appliesOnlyNewerPolicyRevisions) {
    PresentationPolicy suppressingVolume = PresentationPolicy::defaultPolicy();
    suppressingVolume.suppressedKinds.insert(HUDKind::volume);
    const PresentationPolicy& open = PresentationPolicy::defaultPolicy();
    struct Case {
        std::string name;
        const PresentationPolicy& policy;
        std::optional<std::uint64_t> revision;
        bool suppressesAfterwards;
    };
    const std::vector<Case> sequence{
        {"revision 0 on a fresh router", suppressingVolume, 0, false},
        {"revision 3", suppressingVolume, 3, true},
        {"revision 3 again", open, 3, true},
        {"an older revision", open, 2, true},
        {"no revision", open, std::nullopt, false},
        {"revision 3 after one without", suppressingVolume, 3, false},
        {"revision 4", suppressingVolume, 4, true},
    };
    std::int64_t expectedSuppressed = 0;
    std::uint8_t number = 0;
    router.noteMode(HUDMode::compact());
    for (const Case& c : sequence) {
        SCOPED_TRACE(c.name);
        router.updatePolicy(c.policy, c.revision);

        router.submit(makeEvent({++number, HUDKind::volume, "volume.default", HUDPriority::low}));
        router.completePresentation(eventID(number));

        expectedSuppressed += c.suppressesAfterwards ? 1 : 0;
        EXPECT_EQ(router.diagnosticsSnapshot().droppedSuppressed, expectedSuppressed);
    }
}

TEST_F(EventRouterTests, aDisablingPolicyDropsEverythingWithoutCountingAndRefusesLaterEvents) {
    const HUDEvent shown = makeEvent({1, HUDKind::power, "power.state", HUDPriority::normal});
    const HUDEvent first = makeEvent({2, HUDKind::media, "media.nowplaying", HUDPriority::high});
    const HUDEvent second = makeEvent({3, HUDKind::volume, "volume.default", HUDPriority::low});
    showAndQueue(shown, {second, first});
    PresentationPolicy disabled = PresentationPolicy::defaultPolicy();
    disabled.hudEnabled = false;

    router.updatePolicy(disabled, 1);
    router.submit(makeEvent({4, HUDKind::timer, "timer.main", HUDPriority::critical}));

    EXPECT_EQ(outputs(),
              (std::vector<RouterOutput>{Output::dismiss(shown.id(), dropped), Output::dismiss(first.id(), dropped),
                                         Output::dismiss(second.id(), dropped)}));
    EXPECT_EQ(router.diagnosticsSnapshot().droppedSuppressed, 1);
    EXPECT_EQ(router.activeEvent(), std::nullopt);
    EXPECT_EQ(router.pendingCount(), 0U);
    // The cooldown anchor is kept for a completed event only: none was set by the clearing.
    router.updatePolicy(PresentationPolicy::defaultPolicy(), 2);
    router.noteMode(HUDMode::compact());
    router.submit(makeEvent({5, HUDKind::power, "power.state", HUDPriority::normal}));
    EXPECT_EQ(router.activeEvent(), makeEvent({5, HUDKind::power, "power.state", HUDPriority::normal}));
}

TEST_F(EventRouterTests, aSuppressingPolicyRemovesWhatItRefusesTrimsAndPresentsTheNext) {
    const HUDEvent shownVolume = makeEvent({1, HUDKind::volume, "volume.default", HUDPriority::normal});
    const HUDEvent waitingVolume = makeEvent({2, HUDKind::volume, "volume.other", HUDPriority::high});
    const HUDEvent waitingTimer = makeEvent({3, HUDKind::timer, "timer.main", HUDPriority::low});
    const HUDEvent waitingMedia = makeEvent({4, HUDKind::media, "media.nowplaying", HUDPriority::low});
    showAndQueue(shownVolume, {waitingTimer, waitingVolume, waitingMedia});
    router.noteMode(HUDMode::compact());
    PresentationPolicy policy = policyWithDepth(1);
    policy.suppressedKinds.insert(HUDKind::volume);

    router.updatePolicy(policy, std::nullopt);

    EXPECT_EQ(outputs(), (std::vector<RouterOutput>{
                             Output::dismiss(waitingVolume.id(), dropped), Output::dismiss(shownVolume.id(), dropped),
                             Output::dismiss(waitingMedia.id(), dropped), Output::present(waitingTimer)}));
    EXPECT_EQ(router.diagnosticsSnapshot().droppedSuppressed, 2);
    EXPECT_EQ(router.diagnosticsSnapshot().droppedOverflow, 1);
}

TEST_F(EventRouterTests, aQueueOfDepthZeroDropsEveryEventItWouldQueue) {
    router.updatePolicy(policyWithDepth(0), std::nullopt);
    const HUDEvent event = makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal});

    router.submit(event);

    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::dismiss(event.id(), dropped)});
    EXPECT_EQ(router.diagnosticsSnapshot().enqueued, 1);
    EXPECT_EQ(router.diagnosticsSnapshot().droppedOverflow, 1);
}

// An event the island hands back waits until the router learns of a mode other than the one that
// refused it; before that, presenting it again would only be refused again.
TEST_F(EventRouterTests, aDeferredEventWaitsForAnotherMode) {
    const HUDEvent critical = makeEvent({1, HUDKind::power, "power.state", HUDPriority::critical});
    router.noteMode(HUDMode::expanded());
    router.submit(critical);
    EXPECT_EQ(outputs(), std::vector<RouterOutput>{Output::present(critical)});

    runSteps({
        {"deferred under expanded",
         0,
         [&](EventRouter& r) { r.deferPresentation(critical.id(), HUDMode::expanded()); },
         {}},
        {"the same mode reported again", 0, [](EventRouter& r) { r.noteMode(HUDMode::expanded()); }, {}},
        {"a deferral of another id under the same mode",
         0,
         [](EventRouter& r) { r.deferPresentation(eventID(9), HUDMode::expanded()); },
         {}},
        {"pinned is another mode",
         0,
         [](EventRouter& r) { r.noteMode(HUDMode::pinned()); },
         {Output::present(critical)}},
        {"deferred under pinned",
         0,
         [&](EventRouter& r) { r.deferPresentation(critical.id(), HUDMode::pinned()); },
         {}},
        {"a deferral under another mode",
         0,
         [](EventRouter& r) { r.deferPresentation(eventID(9), HUDMode::expanded()); },
         {Output::present(critical)}},
        {"deferred again", 0, [&](EventRouter& r) { r.deferPresentation(critical.id(), HUDMode::expanded()); }, {}},
        {"collapsed", 0, [](EventRouter& r) { r.noteMode(HUDMode::compact()); }, {Output::present(critical)}},
    });
    RouterDiagnostics expected;
    expected.submitted = 1;
    expected.presented = 4;
    expected.reconciledModeMismatch = 3;
    EXPECT_EQ(router.diagnosticsSnapshot(), expected);
    EXPECT_EQ(router.activeEvent(), critical);
}

TEST_F(EventRouterTests, aDeferredEventKeepsItsPlaceByPriorityAndItsID) {
    const HUDEvent shown = makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal});
    const HUDEvent higher = makeEvent({2, HUDKind::calendar, "calendar.next", HUDPriority::high});
    const HUDEvent lower = makeEvent({3, HUDKind::media, "media.nowplaying", HUDPriority::low});
    showAndQueue(shown, {lower, higher});

    router.deferPresentation(shown.id(), HUDMode::expanded());
    router.noteMode(HUDMode::compact());
    router.completePresentation(higher.id());

    EXPECT_EQ(outputs(), (std::vector<RouterOutput>{Output::present(higher), Output::dismiss(higher.id(), completed),
                                                    Output::present(shown)}));
    EXPECT_EQ(router.diagnosticsSnapshot().enqueued, 2);
}

// The island's runtime feeds presentations to the state machine and hands back what it refuses; this
// drives both the way it does until the router has nothing more to say.
class IslandLoop {
public:
    IslandLoop(EventRouter& router, std::function<std::vector<RouterOutput>()> outputs)
        : router_(router), outputs_(std::move(outputs)) {}

    void apply(const HUDInput& input) {
        const auto transition = machine_.apply(input);
        if (!transition) {
            return;
        }
        for (const HUDEffect& effect : transition->effects) {
            if (effect.kind() == HUDEffect::Kind::completePresentation) {
                router_.completePresentation(*effect.eventID());
            }
        }
        router_.noteMode(machine_.mode());
    }

    // Handles outputs until none come; false when they do not stop coming.
    bool settle() {
        for (int round = 0; round < 100; ++round) {
            const std::vector<RouterOutput> outputs = outputs_();
            if (outputs.empty()) {
                return true;
            }
            for (const RouterOutput& output : outputs) {
                if (output.kind() != RouterOutput::Kind::present) {
                    continue;
                }
                ++presentations;
                if (machine_.apply(HUDInput::eventPresented(output.eventID(), std::nullopt))) {
                    router_.noteMode(machine_.mode());
                } else {
                    router_.deferPresentation(output.eventID(), machine_.mode());
                }
            }
        }
        return false;
    }

    const HUDMode& mode() const { return machine_.mode(); }
    int presentations = 0;

private:
    EventRouter& router_;
    std::function<std::vector<RouterOutput>()> outputs_;
    HUDStateMachine machine_{Duration::milliseconds(2500)};
};

TEST_F(EventRouterTests, aCriticalEventIntoAnOpenIslandIsPresentedOnceAndPeeksAfterTheCollapse) {
    IslandLoop island(router, [this] { return outputs(); });
    island.apply(HUDInput::activate());
    island.apply(HUDInput::clickActivated());
    const HUDEvent critical = makeEvent({1, HUDKind::power, "power.state", HUDPriority::critical});

    router.submit(critical);
    ASSERT_TRUE(island.settle());
    EXPECT_EQ(island.presentations, 1);
    island.apply(HUDInput::pinToggled());
    ASSERT_TRUE(island.settle());
    EXPECT_EQ(island.presentations, 2);
    EXPECT_EQ(island.mode(), HUDMode::pinned());

    island.apply(HUDInput::collapseRequested());
    ASSERT_TRUE(island.settle());

    EXPECT_EQ(island.mode(), HUDMode::peek(critical.id()));
    EXPECT_EQ(island.presentations, 3);
    EXPECT_EQ(router.activeEvent(), critical);
    EXPECT_EQ(router.pendingCount(), 0U);
}

TEST_F(EventRouterTests, anotherOutputStreamFinishesThePreviousOne) {
    router.noteMode(HUDMode::compact());
    router.submit(makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal}));
    std::vector<RouterOutput> later;
    TaskHandle laterReader = spawn(testing_support::collectOutputs(router.outputs(), &later));

    router.completePresentation(eventID(1));
    executor.runUntilIdle();

    EXPECT_EQ(outputs(), std::vector<RouterOutput>{
                             Output::present(makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal}))});
    EXPECT_EQ(later, std::vector<RouterOutput>{Output::dismiss(eventID(1), completed)});
    laterReader.cancel();
    executor.runUntilIdle();
}

TEST(EventRouterStreamTests, aLaggingReaderGetsOneResyncInPlaceOfItsBacklogAndNothingFromBeforeAnyStream) {
    ManualTimeSource clock;
    ManualExecutor executor;
    EventRouter router(clock, executor, PresentationPolicy::defaultPolicy());
    router.noteMode(HUDMode::compact());
    router.submit(makeEvent({0, HUDKind::timer, "timer.main", HUDPriority::normal}));
    auto stream = router.outputs();
    for (std::uint8_t number = 1; number <= 35; ++number) {
        router.submit(
            makeEvent({number, HUDKind::appMessage, "message." + std::to_string(number), HUDPriority::normal}));
        router.completePresentation(eventID(static_cast<std::uint8_t>(number - 1)));
    }

    std::vector<RouterOutput> read;
    TaskHandle reader = spawn(testing_support::collectOutputs(stream, &read));
    executor.runUntilIdle();

    // Each completion is followed by the next presentation: 32 rounds fill the 64 places, the 33rd
    // finds no room and leaves the state it reached; the later rounds follow it.
    const auto message = [](std::uint8_t number) {
        return makeEvent({number, HUDKind::appMessage, "message." + std::to_string(number), HUDPriority::normal});
    };
    EXPECT_EQ(read, (std::vector<RouterOutput>{Output::resync(message(33)), Output::dismiss(eventID(33), completed),
                                               Output::present(message(34)), Output::dismiss(eventID(34), completed),
                                               Output::present(message(35))}));
    reader.cancel();
    executor.runUntilIdle();
}

// Events of one key while the reader reads nothing: the first is presented, the others update it.
// Each output that finds the stream full replaces everything unread with one resync, so the reader
// finds at most one, followed by the outputs written after it.
struct BurstCase {
    int events;
    std::size_t outputsRead;
};

std::string nameOf(const BurstCase& burst) {
    return std::to_string(burst.events) + "events";
}

void PrintTo(const BurstCase& burst, std::ostream* stream) {
    *stream << nameOf(burst);
}

class RouterBurstTests : public RouterFixture, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(RouterBurstTests, aBurstBeyondTheStreamLeavesOneResyncWithTheActiveEventAtItsHead) {
    router.noteMode(HUDMode::compact());
    const int count = GetParam().events;
    for (int number = 1; number <= count; ++number) {
        router.submit(
            makeEvent({static_cast<std::uint8_t>(number), HUDKind::appMessage, "app.test", HUDPriority::normal}));
    }

    const std::vector<RouterOutput> read = outputs();
    ASSERT_EQ(read.size(), GetParam().outputsRead);
    const bool overflowed = count > static_cast<int>(EventRouter::outputCapacity);
    EXPECT_EQ(read.front().kind(), overflowed ? RouterOutput::Kind::resync : RouterOutput::Kind::present);
    EXPECT_EQ(std::count_if(read.begin(), read.end(),
                            [](const RouterOutput& output) { return output.kind() == RouterOutput::Kind::resync; }),
              overflowed ? 1 : 0);
    const HUDEvent last =
        makeEvent({static_cast<std::uint8_t>(count), HUDKind::appMessage, "app.test", HUDPriority::normal});
    EXPECT_EQ(read.back().event(), last.replacingID(eventID(1)));
    EXPECT_EQ(router.activeEvent(), last.replacingID(eventID(1)));
}

// 65 and 129 outputs overflow; after the last resync (at 193) come seven updates.
INSTANTIATE_TEST_SUITE_P(Sizes, RouterBurstTests,
                         ::testing::Values(BurstCase{64, 64}, BurstCase{65, 1}, BurstCase{200, 8}),
                         [](const auto& row) { return nameOf(row.param); });

// The stream holds `unread` outputs (a presentation and its updates, each a newer event) and two events
// wait; then one operation emits several outputs, of which at most the first fits.
TEST(EventRouterStreamTests, anOperationThatOverfillsTheStreamEndsInOneResyncWithItsFinalState) {
    const auto message = [](std::uint8_t number) {
        return makeEvent({number, HUDKind::appMessage, "message." + std::to_string(number), HUDPriority::normal});
    };
    PresentationPolicy off = PresentationPolicy::defaultPolicy();
    off.hudEnabled = false;
    struct Case {
        std::string name;
        int unread;
        std::function<void(EventRouter&)> act;
        std::optional<HUDEvent> activeAfter;
    };
    const std::vector<Case> cases{
        {"completion with one place left", 63, [](EventRouter& r) { r.completePresentation(eventID(1)); }, message(2)},
        {"switching off when full", 64, [&](EventRouter& r) { r.updatePolicy(off, std::nullopt); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualTimeSource clock;
        ManualExecutor executor;
        EventRouter router(clock, executor, PresentationPolicy::defaultPolicy());
        const auto stream = router.outputs();
        router.noteMode(HUDMode::compact());
        for (int shown = 0; shown < c.unread; ++shown) {
            router.submit(makeEvent({1, HUDKind::timer, "timer.main", HUDPriority::normal, instant(shown)}));
        }
        router.submit(message(2));
        router.submit(message(3));

        c.act(router);

        std::vector<RouterOutput> read;
        TaskHandle reader = spawn(testing_support::collectOutputs(stream, &read));
        executor.runUntilIdle();
        EXPECT_EQ(read, std::vector<RouterOutput>{Output::resync(c.activeAfter)});
        reader.cancel();
        executor.runUntilIdle();
    }
}

Task readUntilTheEnd(std::shared_ptr<EventRouter::OutputStream> stream, bool* ended) {
    while (auto output = co_await stream->next()) {
    }
    *ended = true;
}

TEST(EventRouterStreamTests, theStreamEndsWithTheRouter) {
    ManualTimeSource clock;
    ManualExecutor executor;
    auto router = std::make_unique<EventRouter>(clock, executor, PresentationPolicy::defaultPolicy());
    bool ended = false;
    TaskHandle reader = spawn(readUntilTheEnd(router->outputs(), &ended));
    executor.runUntilIdle();
    EXPECT_FALSE(ended);

    router.reset();
    executor.runUntilIdle();

    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace nimbrel
