// The source coordinator on a hand-run main executor, with fake sources that record what is asked of
// them: which sources run for which settings, the order and the steps of a reconciliation, failed
// starts, the pump's filters and the capability report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/sources/SourceCoordinator.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;
using Log = std::vector<std::string>;

// A content source that records each call in the shared log as "<call> <id>". Its start may fail, or
// run a hook; what it emits goes into its newest stream.
class FakeSource final : public HUDSource {
public:
    FakeSource(const SourceID& id, Executor& executor, std::shared_ptr<Log> log)
        : id_(id), stream_(executor, 8), log_(std::move(log)) {}

    const SourceID& id() const override { return id_; }
    std::shared_ptr<SourceEventStream::Stream> events() override {
        record("events");
        return stream_.open();
    }
    SourceCapabilities capabilities() const override {
        return {.sourceID = id_, .state = running_ ? CapabilityState::active : CapabilityState::disabled};
    }
    void start() override {
        record("start");
        if (duringStart) {
            duringStart();
        }
        if (failsToStart) {
            throw std::runtime_error("no device");
        }
        running_ = true;
    }
    void stop() noexcept override {
        record("stop");
        if (duringStop) {
            duringStop();
        }
        running_ = false;
        stream_.close();
    }

    // An event of this source, numbered `number`.
    void emit(std::uint8_t number) {
        stream_.yield(EventBuilder{.id = testing_support::eventID(number),
                                   .sourceID = id_,
                                   .semanticKey = id_.rawValue + "." + std::to_string(number)}
                          .build());
    }

    bool failsToStart = false;
    std::function<void()> duringStart;
    std::function<void()> duringStop;

private:
    void record(const std::string& call) { log_->push_back(call + " " + id_.rawValue); }

    SourceID id_;
    SourceEventStream stream_;
    std::shared_ptr<Log> log_;
    bool running_ = false;
};

SourceSettings noSourceWanted() {
    SourceSettings settings;
    settings.volumeEnabled = settings.powerEnabled = settings.connectivityEnabled = settings.timerEnabled = false;
    return settings;
}

SourceSettings only(bool SourceSettings::*flag) {
    SourceSettings settings = noSourceWanted();
    settings.*flag = true;
    return settings;
}

class SourceCoordinatorTest : public ::testing::Test {
protected:
    SourceCoordinatorTest() {
        coordinator->setPresentationAllows([this](const HUDEvent& event) {
            checked.push_back(event.semanticKey());
            return allowsPresentation;
        });
    }
    // The pumps that the coordinator's end cancels resume through the main executor, which must still
    // run them so that they end.
    ~SourceCoordinatorTest() override {
        coordinator.reset();
        main.runUntilIdle();
    }

    std::shared_ptr<FakeSource> add(const SourceID& id, bool keepsLiveStatus = false) {
        auto source = std::make_shared<FakeSource>(id, main, log);
        coordinator->registerSource(source, keepsLiveStatus);
        return source;
    }
    // Publishes the settings, reconciles and runs the main thread until nothing is left to do.
    void publish(const SourceSettings& settings) {
        coordinator->publishDesiredState(settings);
        coordinator->reconciliation();
        main.runUntilIdle();
    }
    std::int64_t submitted() const { return router->diagnosticsSnapshot().submitted; }

    ManualExecutor main;
    ManualTimeSource clock;
    std::shared_ptr<EventRouter> router =
        std::make_shared<EventRouter>(clock, main, PresentationPolicy::defaultPolicy());
    std::shared_ptr<SourceCoordinator> coordinator = SourceCoordinator::create(SerialEventRouter(router, main), main);
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // The keys of the events that reached the presentation check.
    std::vector<std::string> checked;
    bool allowsPresentation = true;
};

struct WantedCase {
    const char* name;
    SourceSettings settings;
    std::vector<SourceID> wanted;
};
using testing_support::PrintTo;

class NotificationSourcesTest : public ::testing::TestWithParam<WantedCase> {};

TEST_P(NotificationSourcesTest, FollowTheSwitchesOfTheSettings) {
    const auto wanted = SourceCoordinator::notificationSources(GetParam().settings);
    EXPECT_EQ(wanted, std::unordered_set<SourceID>(GetParam().wanted.begin(), GetParam().wanted.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, NotificationSourcesTest,
    ::testing::Values(WantedCase{"defaults",
                                 SourceSettings{},
                                 {SourceID::volume(), SourceID::power(), SourceID::connectivity(), SourceID::timer()}},
                      WantedCase{"none", noSourceWanted(), {}},
                      WantedCase{"otherPlayers", only(&SourceSettings::otherPlayersEnabled), {SourceID::media()}},
                      WantedCase{"spotify", only(&SourceSettings::spotifyEnabled), {SourceID::media()}},
                      WantedCase{"calendar", only(&SourceSettings::calendarEnabled), {SourceID::calendar()}},
                      WantedCase{
                          "bluetoothAudio", only(&SourceSettings::bluetoothAudioEnabled), {SourceID::bluetoothAudio()}},
                      WantedCase{"toDos", only(&SourceSettings::toDosEnabled), {SourceID::tasks()}},
                      WantedCase{"focus", only(&SourceSettings::focusEnabled), {SourceID::focus()}},
                      WantedCase{"clipboardHistoryPlaysNoPart", only(&SourceSettings::clipboardHistoryEnabled), {}}),
    testing_support::CaseName());

TEST_F(SourceCoordinatorTest, WithNoSourceAReconciliationEndsAfterOnePassThatDoesNothing) {
    publish(SourceSettings{});
    EXPECT_FALSE(coordinator->isReconciling());
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(main.pendingCount(), 0u);
}

// Sources start one at a time in the order of their identifiers, each stream taken before its start;
// live-status sources run without their notifications, other sources only with them.
TEST_F(SourceCoordinatorTest, RunsTheWantedAndTheLiveStatusSourcesInTheOrderOfTheirIdentifiers) {
    add(SourceID::volume(), true);
    add(SourceID::timer(), true);  // no live status for the timer
    add(SourceID::power(), true);
    add(SourceID::media());
    add(SourceID::focus());

    coordinator->publishDesiredState(only(&SourceSettings::focusEnabled));
    coordinator->reconciliation();
    EXPECT_TRUE(log->empty()) << "nothing starts before the call has returned";
    EXPECT_TRUE(coordinator->isReconciling());
    main.runUntilIdle();

    EXPECT_EQ(*log,
              (Log{"events focus", "start focus", "events power", "start power", "events volume", "start volume"}));
    EXPECT_FALSE(coordinator->isRunning(SourceID::timer()));
    EXPECT_FALSE(coordinator->isRunning(SourceID::media()));
    EXPECT_FALSE(coordinator->isReconciling());

    // Either player wants media; stops and starts interleave in the order of the identifiers.
    log->clear();
    publish(only(&SourceSettings::otherPlayersEnabled));
    EXPECT_EQ(*log, (Log{"stop focus", "events media", "start media"}));
    log->clear();
    publish(only(&SourceSettings::spotifyEnabled));
    EXPECT_TRUE(log->empty());
    publish(noSourceWanted());
    EXPECT_EQ(*log, (Log{"stop media"}));
    EXPECT_TRUE(coordinator->isRunning(SourceID::volume()));
}

// The loop notices a new revision at the end of its pass; a stop request empties the wanted sets.
TEST_F(SourceCoordinatorTest, AStopRequestDuringAReconciliationStopsEverySourceInTheNextPasses) {
    add(SourceID::connectivity(), true);
    add(SourceID::power(), true);
    add(SourceID::volume(), true);
    coordinator->publishDesiredState(SourceSettings{});
    coordinator->reconciliation();
    main.runOne();  // connectivity started
    const std::int64_t revision = coordinator->desiredRevision();

    coordinator->requestStopAll();
    EXPECT_EQ(coordinator->desiredRevision(), revision + 1);
    main.runUntilIdle();

    EXPECT_EQ(*log, (Log{"events connectivity", "start connectivity", "stop connectivity"}));
    EXPECT_FALSE(coordinator->isReconciling());

    log->clear();
    publish(SourceSettings{});
    coordinator->requestStopAll();
    EXPECT_EQ(log->size(), 6u) << "the sources stop after the request has returned";
    main.runUntilIdle();
    EXPECT_EQ(*log, (Log{"events connectivity", "start connectivity", "events power", "start power", "events volume",
                         "start volume", "stop connectivity", "stop power", "stop volume"}));
}

// A failed start is stopped, logged once and left alone until what is wanted changes.
TEST_F(SourceCoordinatorTest, ASourceThatFailsToStartIsStoppedAndTriedAgainOnlyWhenTheWantedSourcesChange) {
    const auto timer = add(SourceID::timer());
    timer->failsToStart = true;
    add(SourceID::volume());
    testing_support::LogCapture capture;

    publish(SourceSettings{});

    EXPECT_EQ(*log, (Log{"events timer", "start timer", "stop timer", "events volume", "start volume"}));
    EXPECT_FALSE(coordinator->isRunning(SourceID::timer()));
    EXPECT_FALSE(coordinator->isReconciling()) << "the pass after the one that changed something ends it";
    const testing_support::LogLine failure{QtWarningMsg, "com.nimbrel.app.sources",
                                           "source timer failed to start: no device"};
    EXPECT_EQ(std::ranges::count(capture.lines(), failure), 1);

    // Reconciling again with nothing changed tries it again: a new run begins with no failures.
    log->clear();
    timer->failsToStart = false;
    coordinator->reconciliation();
    main.runUntilIdle();
    EXPECT_EQ(*log, (Log{"events timer", "start timer"}));
    EXPECT_TRUE(coordinator->isRunning(SourceID::timer()));
}

TEST_F(SourceCoordinatorTest, WantedSourcesPublishedWhileASourceStartsBringAPassThatRetriesTheFailedOnes) {
    const auto timer = add(SourceID::timer());
    timer->failsToStart = true;
    const auto volume = add(SourceID::volume());
    volume->duringStart = [&] {
        timer->failsToStart = false;
        coordinator->publishDesiredState(SourceSettings{});
    };

    publish(SourceSettings{});

    EXPECT_EQ(*log, (Log{"events timer", "start timer", "stop timer", "events volume", "start volume", "events timer",
                         "start timer"}));
    EXPECT_TRUE(coordinator->isRunning(SourceID::timer()));
}

// The pump passes an event only while its source's notifications are wanted and the presentation
// check lets it through, whatever keeps the source running.
TEST_F(SourceCoordinatorTest, ThePumpPassesOnlyWantedEventsThatThePresentationCheckAllows) {
    const auto volume = add(SourceID::volume(), true);
    const auto focus = add(SourceID::focus());
    SourceSettings settings = only(&SourceSettings::focusEnabled);
    publish(settings);
    ASSERT_TRUE(coordinator->isRunning(SourceID::volume()));

    volume->emit(1);
    focus->emit(2);
    main.runUntilIdle();
    EXPECT_EQ(checked, (std::vector<std::string>{"focus.2"}));
    EXPECT_EQ(submitted(), 1);

    allowsPresentation = false;
    focus->emit(3);
    main.runUntilIdle();
    EXPECT_EQ(submitted(), 1) << "refused by the presentation check";

    // Switched off at once, before a reconciliation stops the source.
    allowsPresentation = true;
    settings.focusEnabled = false;
    coordinator->updateNotificationSources(settings);
    focus->emit(4);
    main.runUntilIdle();
    EXPECT_EQ(submitted(), 1);
    EXPECT_TRUE(coordinator->isRunning(SourceID::focus()));
    EXPECT_EQ(coordinator->desiredRevision(), 1) << "only the filter changed";
}

TEST_F(SourceCoordinatorTest, AnEventBuiltDuringItsSourcesStartReachesTheRouter) {
    const auto power = add(SourceID::power());
    power->duringStart = [&] { power->emit(1); };
    publish(SourceSettings{});
    EXPECT_EQ(checked, (std::vector<std::string>{"power.1"}));
    EXPECT_EQ(submitted(), 1);
}

// Its pump is cancelled before the source stops: what it emits from then on is lost.
TEST_F(SourceCoordinatorTest, WhatASourceEmitsWhileItStopsNeverReachesTheRouter) {
    const auto power = add(SourceID::power());
    publish(SourceSettings{});
    power->emit(1);
    main.runUntilIdle();
    power->duringStop = [&] { power->emit(2); };

    // Stopped while its notifications are wanted again, so that only the cancelled pump drops the event.
    coordinator->publishDesiredState(noSourceWanted());
    coordinator->updateNotificationSources(SourceSettings{});
    coordinator->reconciliation();
    main.runUntilIdle();

    EXPECT_EQ(checked, (std::vector<std::string>{"power.1"}));
    EXPECT_EQ(submitted(), 1);
}

// A source that replaces a running one under its identifier leaves the one that was started to be stopped.
TEST_F(SourceCoordinatorTest, StopsTheSourceItStartedEvenWhenAnotherReplacedIt) {
    const auto started = add(SourceID::power());
    publish(SourceSettings{});
    add(SourceID::power());
    log->clear();

    publish(noSourceWanted());

    EXPECT_EQ(*log, (Log{"stop power"}));
    EXPECT_EQ(started->capabilities().state, CapabilityState::disabled);
}

TEST_F(SourceCoordinatorTest, ReportsTheCapabilitiesInTheOrderOfTheIdentifiers) {
    for (const SourceID& id :
         {SourceID::volume(), SourceID::focus(), SourceID::bluetoothAudio(), SourceID::timer(), SourceID::calendar(),
          SourceID::tasks(), SourceID::connectivity(), SourceID::power(), SourceID::media()}) {
        add(id);
    }
    publish(SourceSettings{});

    std::vector<std::string> reported;
    for (const SourceCapabilities& capabilities : coordinator->capabilitiesSnapshot()) {
        reported.push_back(capabilities.sourceID.rawValue + " " + std::string(rawValue(capabilities.state)));
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"bluetoothAudio disabled", "calendar disabled", "connectivity active",
                                                  "focus disabled", "media disabled", "power active", "tasks disabled",
                                                  "timer active", "volume active"}));
}

// A reader of the capabilities learns when the sources it reads have been started or stopped: the
// revision moves once the reconciliation is over, not when the settings are handed over.
TEST_F(SourceCoordinatorTest, RaisesTheAppliedRevisionOnceAReconciliationHasBroughtTheSourcesToTheWantedState) {
    add(SourceID::focus());
    std::vector<CapabilityState> seen;
    const auto observation = coordinator->appliedRevision().addObserver(
        [&](std::uint64_t) { seen.push_back(coordinator->capabilitiesSnapshot().front().state); });

    coordinator->publishDesiredState(only(&SourceSettings::focusEnabled));
    coordinator->reconciliation();
    EXPECT_TRUE(seen.empty());
    main.runUntilIdle();
    EXPECT_EQ(seen, std::vector{CapabilityState::active});

    publish(noSourceWanted());
    EXPECT_EQ(seen, (std::vector{CapabilityState::active, CapabilityState::disabled}));
}

}  // namespace
}  // namespace nimbrel
