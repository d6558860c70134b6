// The connectivity source on a fake network, a manual clock and a hand-run main executor: the silent
// baseline, the 2 s wait, what counts as a change, and stopping.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/sources/ConnectivitySource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeNetworkPathClient.h"

namespace nimbrel {
namespace {

using Interface = ConnectivityContent::InterfaceClass;
using testing_support::PrintTo;
using testing_support::Stream;

constexpr ConnectivityContent onWifi{.isOnline = true, .interface = Interface::wifi};
constexpr ConnectivityContent offline{.isOnline = false, .interface = Interface::none};

SystemStatusHub::ConnectivitySnapshot ready(const ConnectivityContent& path) {
    return {.phase = SystemSourcePhase::ready, .value = path};
}

class ConnectivitySourceTest : public ::testing::Test {
protected:
    ConnectivitySourceTest() {
        // Keeps the phases in the order they were published, so a test can also see one that has
        // already been replaced, such as loading.
        phases = hub.connectivity().addObserver([this](const auto& snapshot) { seen.push_back(snapshot.phase); });
    }
    ~ConnectivitySourceTest() override {
        // The stop ends the stream, but the collector resumes only when the executor runs, so the
        // queue is drained while the members still exist.
        source->stop();
        main.runUntilIdle();
    }

    // The path is set before the start so that the source finds it as its first one, and the
    // stream is taken before the start so that no event is missed. A second call in one test
    // replaces the record, so later checks see only the new run's events.
    void startOn(const ConnectivityContent& path) {
        network.path = path;
        received = testing_support::listen(*source);
        source->start();
        main.runUntilIdle();
    }
    void change(const ConnectivityContent& path) {
        network.change(path);
        main.runUntilIdle();
    }
    // Time and executor both move only by hand: the clock ends a wait that is due, and the
    // executor then runs what follows from it.
    void advance(Duration delta) {
        clock.advance(delta);
        main.runUntilIdle();
    }
    std::vector<ConnectivityContent> announced() const {
        std::vector<ConnectivityContent> paths;
        for (const HUDEvent& event : received->events) {
            // std::get throws on any other kind of content, so a foreign event fails the test
            // instead of being passed over.
            paths.push_back(std::get<ConnectivityContent>(event.content()));
        }
        return paths;
    }

    ManualExecutor main;
    ManualTimeSource clock;
    SystemStatusHub hub;
    testing_support::FakeNetworkPathClient network;
    // Members are initialized in the order they are declared, so the executor, clock, hub and
    // network must stay above the source that is built from them.
    std::shared_ptr<ConnectivitySource> source = ConnectivitySource::create(clock, hub, network, main);
    std::shared_ptr<Stream> received = std::make_shared<Stream>();
    std::vector<SystemSourcePhase> seen;
    Subscription phases;
};

TEST_F(ConnectivitySourceTest, TheFirstPathIsASilentBaseline) {
    startOn(onWifi);

    // Loading is published even though the path is already known at the start.
    EXPECT_EQ(seen, (std::vector{SystemSourcePhase::loading, SystemSourcePhase::ready}));
    EXPECT_EQ(hub.connectivity().value(), ready(onWifi));
    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);
}

TEST_F(ConnectivitySourceTest, APathNotKnownAtStartBecomesTheBaselineWhenItArrives) {
    // The first run on WiFi shows that a restart forgets the old path. Offline then counts as a
    // first path, not as a drop from WiFi, and stays silent even after the full wait.
    startOn(onWifi);
    source->stop();
    network.path.reset();
    received = testing_support::listen(*source);
    source->start();
    EXPECT_EQ(hub.connectivity().value().phase, SystemSourcePhase::loading);

    change(offline);
    advance(Duration::seconds(2));

    EXPECT_EQ(hub.connectivity().value(), ready(offline));
    EXPECT_TRUE(received->events.empty());
}

// A source started after the system said it has no path (no network manager) reads as unavailable at
// once, not as loading; the path that comes later is its silent baseline.
TEST_F(ConnectivitySourceTest, AStartAfterThePathWasSaidUnavailableReadsUnavailable) {
    network.unavailable = true;
    received = testing_support::listen(*source);
    source->start();
    main.runUntilIdle();
    EXPECT_EQ(hub.connectivity().value().phase, SystemSourcePhase::unavailable);
    EXPECT_EQ(source->capabilities().state, CapabilityState::unsupported);

    network.unavailable = false;
    change(onWifi);
    // The clock has not moved: a baseline reaches the hub without the wait that a change goes
    // through.
    EXPECT_EQ(hub.connectivity().value(), ready(onWifi));
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);
    EXPECT_TRUE(received->events.empty());
}

TEST_F(ConnectivitySourceTest, AShortDropThatRecoversShowsNothingAndTheHubKeepsTheOldPath) {
    startOn(onWifi);

    change(offline);
    // 1500 ms is short of the 2 s wait, so the hub still holds WiFi. The return to WiFi calls off
    // the pending drop, and the 5 s that follow run well past its deadline to show that nothing
    // comes of it.
    advance(Duration::milliseconds(1500));
    EXPECT_EQ(hub.connectivity().value(), ready(onWifi));
    change(onWifi);
    advance(Duration::seconds(5));

    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(hub.connectivity().value(), ready(onWifi));
}

TEST_F(ConnectivitySourceTest, APathThatStandsFor2sIsAnnouncedOfflineHighOnlineNormal) {
    startOn(onWifi);

    change(offline);
    // The two steps add up to 1999 + 1 = 2000 ms, which pins the end of the wait to the
    // millisecond.
    advance(Duration::milliseconds(1999));
    EXPECT_TRUE(received->events.empty());
    advance(Duration::milliseconds(1));
    // Offline is the published path by now, so the return to WiFi is a change of its own and needs
    // its own 2 s.
    change(onWifi);
    advance(Duration::seconds(2));

    // This has to be an ASSERT, because front() and back() below must not be called on an empty
    // vector.
    ASSERT_EQ(announced(), (std::vector{offline, onWifi}));
    const HUDEvent& dropped = received->events.front();
    EXPECT_EQ(dropped.priority(), HUDPriority::high);
    EXPECT_EQ(received->events.back().priority(), HUDPriority::normal);
    EXPECT_EQ(dropped.sourceID(), SourceID::connectivity());
    EXPECT_EQ(dropped.kind(), HUDKind::connectivity);
    EXPECT_EQ(dropped.semanticKey(), "connectivity.default");
    EXPECT_EQ(dropped.peekDuration(), Duration::milliseconds(2500));
    EXPECT_EQ(dropped.staleAfter(), Duration::seconds(15));
    EXPECT_EQ(dropped.sensitivity(), DataSensitivity::publicState);
    EXPECT_EQ(hub.connectivity().value(), ready(onWifi));
}

struct ChangeCase {
    const char* name;
    ConnectivityContent after;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ConnectivityChangeTest : public ConnectivitySourceTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ConnectivityChangeTest, AnyDifferenceIsAChange) {
    startOn(onWifi);

    change(GetParam().after);
    advance(Duration::seconds(2));

    EXPECT_EQ(announced(), std::vector{GetParam().after});
    EXPECT_EQ(hub.connectivity().value(), ready(GetParam().after));
}

// Each case stays online and differs from onWifi in one field, so a comparison that left out the
// interface or either flag would fail here.
INSTANTIATE_TEST_SUITE_P(
    Paths, ConnectivityChangeTest,
    ::testing::Values(
        ChangeCase{"WiFiToWired", {.isOnline = true, .interface = Interface::wired}},
        ChangeCase{"OnlyExpensive", {.isOnline = true, .interface = Interface::wifi, .isExpensive = true}},
        ChangeCase{"OnlyConstrained", {.isOnline = true, .interface = Interface::wifi, .isConstrained = true}},
        ChangeCase{"Cellular", {.isOnline = true, .interface = Interface::cellular}}),
    testing_support::CaseName());

TEST_F(ConnectivitySourceTest, StoppingDuringTheWaitPublishesNothingAndLaterPathsAreIgnored) {
    startOn(onWifi);
    change(offline);

    source->stop();
    advance(Duration::seconds(3));
    change(onWifi);
    advance(Duration::seconds(3));

    EXPECT_TRUE(received->events.empty());
    EXPECT_TRUE(received->finished);
    // The stop puts the hub back to its default snapshot; neither the old WiFi path nor the
    // waiting offline one remains.
    EXPECT_EQ(hub.connectivity().value(), SystemStatusHub::ConnectivitySnapshot{});
    // The wait itself is cancelled, not left on the clock to expire unheeded.
    EXPECT_EQ(clock.pendingSleeperCount(), 0u);
    EXPECT_EQ(source->capabilities().state, CapabilityState::disabled);
}

TEST_F(ConnectivitySourceTest, AWaitOvertakenByARestartPublishesNothing) {
    startOn(onWifi);
    change(offline);
    // The executor is not run between this stop and the restart, so whatever the first run left
    // queued is met only after the second has begun. The 3 s then pass the first wait's deadline,
    // when a leftover wait would announce offline.
    source->stop();

    startOn(offline);
    advance(Duration::seconds(3));

    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(hub.connectivity().value(), ready(offline));
}

}  // namespace
}  // namespace nimbrel
