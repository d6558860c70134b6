// The connectivity source over the network path a run on the desktop takes, started before
// python3-dbusmock's NetworkManager on a private bus standing for the system bus, which is then killed
// and started again.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/sources/ConnectivitySource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/network/NetworkPathClientChooser.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/MockNetworkManager.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// The source over the client a desktop run takes reads as unavailable while there is no manager, takes the
// manager's first path as its silent baseline when it comes, reads as unavailable when it is killed and takes
// its path as a baseline again when it comes back;
// the diagnostics report names the backend as it stands.
TEST(ConnectivitySourceOnNetworkManagerTest, OnTheDesktopTheManagerIsFollowedAsItComesGoesAndComesBack) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    const auto main = std::make_shared<ManualExecutor>();
    const ClientChoice<NetworkPathClient> choice = ClientChooser<NetworkPathClient>::onDesktop(
        std::make_shared<NetworkManagerConnection>(DesktopBus::settledOn(bus.connect(QStringLiteral("program")))));
    ManualTimeSource clock;
    SystemStatusHub hub;
    const auto source = ConnectivitySource::create(clock, hub, *choice.client, *main);
    const auto received = testing_support::listen(*source);
    source->start();
    EXPECT_TRUE(processEventsUntil([&] {
        return hub.connectivity().value() ==
               SystemStatusHub::ConnectivitySnapshot{.phase = SystemSourcePhase::unavailable};
    })) << "no path without a manager";
    EXPECT_EQ(choice.backendName(), "unavailable");

    std::optional<testing_support::MockNetworkManager> manager;
    for (const char* run : {"started after the program", "started again"}) {
        manager.emplace(bus.address(), bus.connect(QStringLiteral("control")));
        EXPECT_TRUE(processEventsUntil([&] {
            return hub.connectivity().value().phase == SystemSourcePhase::ready &&
                   choice.backendName() == "NetworkManager";
        })) << run;
        EXPECT_TRUE(hub.connectivity().value().value->isOnline) << run;
        manager->kill();
        EXPECT_TRUE(processEventsUntil([&] {
            return choice.backendName() == "unavailable" &&
                   hub.connectivity().value() ==
                       SystemStatusHub::ConnectivitySnapshot{.phase = SystemSourcePhase::unavailable};
        })) << run;
        EXPECT_EQ(choice.client->currentPath(), std::nullopt) << run;
    }
    clock.advance(ConnectivitySource::debounce);
    main->runUntilIdle();
    EXPECT_TRUE(received->events.empty());
    source->stop();
    // The collector ends on the executor, so that nothing of it is left behind.
    main->runUntilIdle();
    EXPECT_TRUE(received->finished);
}

}  // namespace
}  // namespace nimbrel
