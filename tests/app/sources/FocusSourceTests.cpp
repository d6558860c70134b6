// The Focus source on a manual clock and a hand-run main executor, over a Focus store that the
// simulated system writes into a scratch home folder and a public status the test sets: baselines,
// announcements, the sleep cue, watches and the poll, the fall-back to the public status and the return
// from it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QThread>

#include "app/services/SystemSoundService.h"
#include "app/sources/FocusSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/files/BackgroundFileWriter.h"
#include "platform/files/LocalFileSystemClient.h"
#include "platform/focus/DesktopFocusStatusClient.h"
#include "platform/simulated/SimulatedFocusStore.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/FakeFocusClients.h"
#include "tests/support/GSettingsInMemory.h"
#include "tests/support/InhibitingNotificationServer.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingSoundCueClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using Authorization = FocusStatusClient::Authorization;
using Kind = FocusContent::Kind;
using Phase = SystemSourcePhase;
using Store = SimulatedFocusState::Store;

using testing_support::collect;
using testing_support::Stream;

class FocusSourceTest : public ::testing::Test {
protected:
    FocusSourceTest() { testing_support::qtApplication(); }
    ~FocusSourceTest() override {
        source->stop();
        main->runUntilIdle();
    }

    // The store's documents are written, as the program waits for them, before the source starts.
    void startSource() {
        written();
        received = std::make_shared<Stream>();
        spawn(collect(source->events(), received)).detach();
        source->start();
        main->runUntilIdle();
    }
    // The simulated person changes the Focus; the store's files follow on the file writer, which the test awaits.
    void setFocus(const std::function<void(SimulatedFocusState&)>& change) {
        system.update([&](SimulatedSystemState& state) { change(state.focus); });
        written();
    }
    // The store has heard of the system's Focus and its writer has made its documents.
    void written() {
        main->runUntilIdle();
        ASSERT_TRUE(store.waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
    }
    void turnOn(std::string mode) {
        setFocus([&](SimulatedFocusState& focus) { focus.mode = std::move(mode); });
    }
    void poll() {
        clock->advance(FocusSource::pollPeriod);
        main->runUntilIdle();
    }
    // The event announced since the last call, when exactly one was.
    std::optional<HUDEvent> announced() {
        std::vector<HUDEvent> events = std::exchange(received->events, {});
        if (events.size() != 1) {
            ADD_FAILURE() << events.size() << " events announced";
            return std::nullopt;
        }
        return events.front();
    }
    FocusContent announcedContent() {
        const auto event = announced();
        return event ? std::get<FocusContent>(event->content()) : FocusContent{};
    }
    SystemStatusHub::FocusSnapshot hubFocus() const { return hub->focus().value(); }

    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    testing_support::ScratchFolder home;
    SimulatedSystem system;
    const std::shared_ptr<FileSystemClient> files = std::make_shared<LocalFileSystemClient>();
    const std::shared_ptr<BackgroundFileWriter> writer = std::make_shared<BackgroundFileWriter>(files, clock);
    SimulatedFocusStore store{system, main, files, home.path(), writer};
    const std::shared_ptr<testing_support::FakeFocusStatus> status =
        std::make_shared<testing_support::FakeFocusStatus>();
    const std::shared_ptr<SystemStatusHub> hub = std::make_shared<SystemStatusHub>();
    std::shared_ptr<FocusSource> source = FocusSource::create(*clock, hub, files, status, store.location(), *main);
    std::shared_ptr<Stream> received;
};

TEST_F(FocusSourceTest, AFocusAlreadyOnAtStartIsASilentBaseline) {
    turnOn("com.apple.focus.work");
    startSource();

    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(hubFocus().phase, Phase::ready);
    EXPECT_EQ(hubFocus().value->name, "Work");
    EXPECT_EQ(source->activeBackend(), FocusObservationBackend::legacyStore);
    EXPECT_EQ(source->capabilities().detail, "legacy Focus store (profile name available)");
}

TEST_F(FocusSourceTest, EachChangeOfTheStoreIsAnnouncedOnce) {
    startSource();
    EXPECT_EQ(hubFocus().phase, Phase::empty);

    turnOn("com.apple.focus.work");
    poll();
    const auto work = announced();
    ASSERT_TRUE(work);
    EXPECT_EQ(work->semanticKey(), "focus.state");
    EXPECT_EQ(work->priority(), HUDPriority::normal);
    EXPECT_EQ(work->peekDuration(), Duration::milliseconds(2500));
    EXPECT_EQ(work->staleAfter(), Duration::seconds(30));
    EXPECT_EQ(work->sensitivity(), DataSensitivity::personalMetadata);
    EXPECT_EQ(std::get<FocusContent>(work->content()),
              (FocusContent{.kind = Kind::work, .name = "Work", .symbolName = "briefcase.fill", .isActive = true}));

    poll();
    EXPECT_TRUE(received->events.empty()) << "the same state seen again";

    turnOn("com.apple.focus.personal-time");
    poll();
    EXPECT_EQ(announcedContent().name, "Personal");

    setFocus([](SimulatedFocusState& focus) {
        focus.mode = "com.example.focus.writing";
        focus.modeName = "  Writing ";
        focus.modeSymbol = "pencil";
    });
    poll();
    EXPECT_EQ(announcedContent(),
              (FocusContent{.kind = Kind::custom, .name = "Writing", .symbolName = "pencil", .isActive = true}));

    setFocus([](SimulatedFocusState& focus) { focus.mode.reset(); });
    poll();
    const auto off = announced();
    ASSERT_TRUE(off);
    EXPECT_EQ(off->priority(), HUDPriority::low);
    EXPECT_EQ(off->peekDuration(), Duration::milliseconds(1600));
    EXPECT_EQ(std::get<FocusContent>(off->content()),
              (FocusContent{.kind = Kind::doNotDisturb, .name = "Focus Off", .symbolName = "moon", .isActive = false}));
    EXPECT_EQ(hubFocus(), SystemStatusHub::FocusSnapshot{.phase = Phase::empty});
}

TEST_F(FocusSourceTest, ACustomModeWithoutNameOrSymbolIsCalledFocus) {
    startSource();
    turnOn("com.example.focus.unnamed");
    poll();
    EXPECT_EQ(announcedContent(),
              (FocusContent{.kind = Kind::custom, .name = "Focus", .symbolName = "moon.fill", .isActive = true}));
}

// A change the watch reports is announced without waiting for the poll, and the poll that follows finds
// nothing new.
TEST_F(FocusSourceTest, TheWatchAndThePollAnnounceAChangeOnce) {
    startSource();
    turnOn("com.apple.sleep.sleep-mode");
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        main->runUntilIdle();
        return !received->events.empty();
    }));
    EXPECT_EQ(announcedContent().kind, Kind::sleep);
    poll();
    EXPECT_TRUE(received->events.empty());
}

// A damaged store sends the source to the public status without an event; once the store reads again
// the source returns to it, silently too, and announces the store's changes from there on.
class FocusSleepCueTest : public FocusSourceTest {
protected:
    FocusSleepCueTest() {
        source->setNotificationSettings({.playSoundOnSleepFocus = true});
        source->setSoundService(sounds);
    }
    // How many sleep cues were played since the last call.
    std::size_t cuesPlayed() { return std::exchange(cues.calls, {}).size(); }

    testing_support::RecordingSoundCueClient cues;
    std::shared_ptr<SystemSoundService> sounds = std::make_shared<SystemSoundService>(cues);
};

TEST_F(FocusSleepCueTest, SleepFromNoFocusSoundsTheCueOnlyWithItsSettingAndGate) {
    startSource();

    turnOn("com.apple.sleep.sleep-mode");
    poll();
    EXPECT_EQ(cues.calls, std::vector<std::string>{"play soft-hum 0.6"});
    cues.calls.clear();
    EXPECT_EQ(announcedContent().kind, Kind::sleep);

    turnOn("com.apple.focus.work");
    poll();
    turnOn("com.apple.sleep.sleep-mode");
    poll();
    EXPECT_EQ(cuesPlayed(), 0U) << "from Work to Sleep";
    EXPECT_EQ(received->events.size(), 2U);
    received->events.clear();

    const auto offAndSleepAgain = [this] {
        setFocus([](SimulatedFocusState& focus) { focus.mode.reset(); });
        poll();
        turnOn("com.apple.sleep.sleep-mode");
        poll();
        EXPECT_EQ(received->events.size(), 2U) << "the events go out regardless";
        received->events.clear();
    };
    source->setNotificationsEnabled(false);
    offAndSleepAgain();
    EXPECT_EQ(cuesPlayed(), 0U) << "gate closed";

    source->setNotificationsEnabled(true);
    source->setNotificationSettings({.playSoundOnSleepFocus = false});
    offAndSleepAgain();
    EXPECT_EQ(cuesPlayed(), 0U) << "setting off";

    source->setNotificationSettings({.playSoundOnSleepFocus = true});
    sounds->setEnabled(false);
    offAndSleepAgain();
    EXPECT_EQ(cuesPlayed(), 0U) << "service disabled";
}

// The public status cannot tell the modes apart: any Focus coming on sounds the cue.
TEST_F(FocusSleepCueTest, WithThePublicStatusAnyFocusComingOnSoundsTheCue) {
    setFocus([](SimulatedFocusState& focus) { focus.store = Store::absent; });
    status->status = Authorization::authorized;
    status->focused = false;
    startSource();

    status->focused = true;
    poll();
    EXPECT_EQ(cuesPlayed(), 1U);
    status->focused = false;
    poll();
    EXPECT_EQ(cuesPlayed(), 0U);
    EXPECT_EQ(received->events.size(), 2U);
}

TEST_F(FocusSourceTest, AnUnreadableStoreFallsBackToThePublicStatusAndReturns) {
    status->status = Authorization::authorized;
    status->focused = true;
    startSource();
    setFocus([](SimulatedFocusState& focus) { focus.store = Store::damaged; });
    poll();
    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(source->activeBackend(), FocusObservationBackend::publicStatus);
    EXPECT_EQ(hubFocus(),
              (SystemStatusHub::FocusSnapshot{.phase = Phase::ready, .value = FocusSource::publicContent(true)}));
    EXPECT_EQ(source->capabilities().detail, "public Focus status (generic on/off only)");

    status->focused = false;
    poll();
    EXPECT_EQ(announcedContent(), FocusSource::publicContent(false));

    setFocus([](SimulatedFocusState& focus) {
        focus.store = Store::present;
        focus.mode = "com.apple.donotdisturb.mode.default";
    });
    poll();
    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(source->activeBackend(), FocusObservationBackend::legacyStore);
    EXPECT_EQ(hubFocus().value->name, "Do Not Disturb");

    setFocus([](SimulatedFocusState& focus) { focus.mode.reset(); });
    poll();
    EXPECT_EQ(announcedContent().name, "Focus Off");
}

// Without a store the source asks for the public status once; the answer's reading is a baseline.
TEST_F(FocusSourceTest, WithoutAStoreThePermissionIsAskedOnceAndItsAnswerIsABaseline) {
    setFocus([](SimulatedFocusState& focus) { focus.store = Store::absent; });
    startSource();
    EXPECT_EQ(hubFocus().phase, Phase::needsPermission);
    EXPECT_EQ(source->capabilities().detail, "Focus Status permission not determined");
    poll();
    ASSERT_EQ(status->pendingRequests.size(), 1U);

    status->focused = true;
    status->answer(Authorization::authorized);
    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(hubFocus().phase, Phase::ready);

    status->focused = false;
    poll();
    EXPECT_EQ(announced()->priority(), HUDPriority::low);
}

TEST_F(FocusSourceTest, AnAnswerToAnEarlierStartIsIgnored) {
    setFocus([](SimulatedFocusState& focus) { focus.store = Store::absent; });
    startSource();
    source->stop();
    startSource();
    ASSERT_EQ(status->pendingRequests.size(), 2U);
    status->status = Authorization::authorized;
    status->pendingRequests.front()();
    EXPECT_EQ(hubFocus().phase, Phase::needsPermission);
    status->pendingRequests.back()();
    EXPECT_EQ(hubFocus().phase, Phase::empty);
}

// An authorized status without a value is one the desktop does not offer. A value is compared with the
// last one only when both came from the same place: the first after none, or after the status moved to
// another place (a notification server that came, left or was replaced, a switch to the desktop's
// setting), is a baseline.
TEST_F(FocusSourceTest, AValueFromAnotherPlaceOrAfterNoneIsABaseline) {
    setFocus([](SimulatedFocusState& focus) { focus.store = Store::absent; });
    status->status = Authorization::authorized;
    status->focused = false;
    startSource();
    status->focused.reset();
    poll();
    EXPECT_EQ(hubFocus().phase, Phase::unavailable);
    EXPECT_EQ(source->capabilities(), (SourceCapabilities{.sourceID = SourceID::focus(),
                                                          .state = CapabilityState::unsupported,
                                                          .detail = "no do-not-disturb status on this desktop"}));
    status->focused = true;
    poll();
    EXPECT_TRUE(received->events.empty()) << "the value's return is a baseline";
    EXPECT_EQ(hubFocus().phase, Phase::ready);

    status->origin = 1;
    status->change(false);
    main->runUntilIdle();
    EXPECT_TRUE(received->events.empty()) << "a value from another place is a baseline";
    EXPECT_EQ(hubFocus().phase, Phase::empty);

    status->change(true);
    main->runUntilIdle();
    EXPECT_EQ(announcedContent(), FocusSource::publicContent(true)) << "a change in one place is announced";
}

TEST_F(FocusSourceTest, DeniedAndRestrictedNeedPermissionWithoutAsking) {
    setFocus([](SimulatedFocusState& focus) { focus.store = Store::absent; });
    for (const auto& [answer, detail] : {std::pair{Authorization::denied, "Focus Status permission denied"},
                                         std::pair{Authorization::restricted, "Focus Status permission restricted"}}) {
        status->status = answer;
        startSource();
        EXPECT_EQ(hubFocus().phase, Phase::needsPermission);
        EXPECT_EQ(source->capabilities(), (SourceCapabilities{.sourceID = SourceID::focus(),
                                                              .state = CapabilityState::needsPermission,
                                                              .detail = detail}));
        source->stop();
    }
    EXPECT_TRUE(status->pendingRequests.empty());
}

TEST_F(FocusSourceTest, StopLeavesTheFieldDisabledAndEndsTheStream) {
    startSource();
    source->stop();
    main->runUntilIdle();
    EXPECT_TRUE(received->finished);
    EXPECT_EQ(hubFocus(), SystemStatusHub::FocusSnapshot{});
    EXPECT_EQ(source->capabilities().state, CapabilityState::disabled);
    turnOn("com.apple.focus.work");
    poll();
    EXPECT_TRUE(received->events.empty());
}

// A desktop run has no Focus store: the desktop's do-not-disturb is followed as its client tells of each
// change, without waiting for the poll, and while the desktop has none the Focus reads as unavailable.
TEST_F(FocusSourceTest, WithNoStoreAtAllTheStatusIsFollowedAsItChanges) {
    source = FocusSource::create(*clock, hub, files, status, std::nullopt, *main);
    status->status = Authorization::authorized;
    status->focused = std::nullopt;
    startSource();
    EXPECT_EQ(hubFocus().phase, Phase::unavailable);
    EXPECT_FALSE(source->legacyStoreUsable());

    status->change(false);
    main->runUntilIdle();
    EXPECT_EQ(hubFocus().phase, Phase::empty);
    EXPECT_TRUE(received->events.empty()) << "the first value is a baseline";

    status->change(true);
    main->runUntilIdle();
    EXPECT_EQ(announcedContent(), FocusSource::publicContent(true));
    EXPECT_EQ(hubFocus().phase, Phase::ready);

    status->change(false);
    main->runUntilIdle();
    EXPECT_EQ(announcedContent(), FocusSource::publicContent(false));

    status->change(std::nullopt);
    main->runUntilIdle();
    EXPECT_EQ(hubFocus().phase, Phase::unavailable);
}

// The desktop's do-not-disturb end to end: the notification server's "Inhibited", turned on and off by
// the server on a private bus, shows the Focus and ends it, each with a peek. The server leaving while
// inhibited and coming back inhibited peeks nothing: meanwhile the Focus is unavailable on a desktop other
// than GNOME, and on GNOME it is GNOME's own setting (banners shown: no Focus), a move and not a change.
TEST(DesktopFocusTest, TheNotificationServersInhibitedShowsAndEndsTheFocusAndItsComingAndGoingIsABaseline) {
    testing_support::qtApplication();
    for (const auto& [desktop, phaseWithoutServer] :
         {std::pair{"openbox", Phase::unavailable}, std::pair{"GNOME", Phase::empty}}) {
        SCOPED_TRACE(desktop);
        testing_support::InhibitingNotificationServer server;
        QThread serverThread;
        server.moveToThread(&serverThread);
        serverThread.start();
        {
            testing_support::PrivateBus bus;
            QDBusConnection serverBus = bus.connect(QStringLiteral("notification-server"));
            server.inhibited = false;
            ASSERT_TRUE(server.serve(serverBus));

            const auto main = std::make_shared<ManualExecutor>();
            const auto clock = std::make_shared<ManualTimeSource>();
            const auto hub = std::make_shared<SystemStatusHub>();
            const auto status = std::make_shared<DesktopFocusStatusClient>(
                DesktopBus::settledOn(bus.connect(QStringLiteral("program"))),
                DesktopFocusStatusClient::bannerSettingOf(desktop));
            const auto source = FocusSource::create(*clock, hub, std::make_shared<LocalFileSystemClient>(), status,
                                                    std::nullopt, *main);
            const auto received = std::make_shared<Stream>();
            spawn(collect(source->events(), received)).detach();
            source->start();
            const auto until = [&](const std::function<bool()>& condition) {
                return testing_support::processEventsUntil([&] {
                    main->runUntilIdle();
                    return condition();
                });
            };
            const auto phase = [&] { return hub->focus().value().phase; };
            ASSERT_TRUE(until([&] { return phase() == Phase::empty; }));
            EXPECT_TRUE(received->events.empty()) << "the first answer is a baseline";

            server.announce(serverBus, true);
            ASSERT_TRUE(until([&] { return received->events.size() == 1; }));
            EXPECT_EQ(std::get<FocusContent>(received->events.back().content()), FocusSource::publicContent(true));
            EXPECT_EQ(phase(), Phase::ready);

            server.announce(serverBus, false);
            ASSERT_TRUE(until([&] { return received->events.size() == 2; }));
            EXPECT_EQ(std::get<FocusContent>(received->events.back().content()), FocusSource::publicContent(false));
            EXPECT_EQ(phase(), Phase::empty);

            server.announce(serverBus, true);
            ASSERT_TRUE(until([&] { return received->events.size() == 3; }));
            received->events.clear();
            ASSERT_TRUE(serverBus.unregisterService(testing_support::InhibitingNotificationServer::service));
            ASSERT_TRUE(until([&] { return status->backendName() != "notification server"; }));
            ASSERT_TRUE(until([&] { return phase() == phaseWithoutServer; }));
            ASSERT_TRUE(serverBus.registerService(testing_support::InhibitingNotificationServer::service));
            ASSERT_TRUE(until([&] { return phase() == Phase::ready; }));
            // The poll, too, reads the returned server's value as it is.
            clock->advance(FocusSource::pollPeriod);
            main->runUntilIdle();
            EXPECT_TRUE(received->events.empty()) << "the server's coming and going peeks nothing";
            EXPECT_EQ(status->backendName(), "notification server");
            source->stop();
            main->runUntilIdle();
        }
        serverThread.quit();
        serverThread.wait();
    }
}

}  // namespace
}  // namespace nimbrel
