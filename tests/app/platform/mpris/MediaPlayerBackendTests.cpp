/*
 * Checks the choice `chooseMediaPlayerBackend` makes from its boolean argument and from a bus that
 * is there or absent, by the backend's name and by which alternative its `players` holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/mpris/MediaPlayerBackend.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// A desktop run without a session bus finds no player there, and never the simulated system's.
TEST(MediaPlayerBackendTest, ADesktopRunTakesTheBusPlayersWithOrWithoutABus) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    SimulatedSystem system;
    ManualTimeSource time;
    const auto executor = std::make_shared<ManualExecutor>();

    const MediaPlayerBackend real =
        chooseMediaPlayerBackend(system, time, executor, false, DesktopBus::settledOn(bus.connect("program")));
    EXPECT_EQ(real.name, "MPRIS");
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<MprisBus>>(real.players));

    // The same kind of bus is offered as above, so the boolean alone turns the choice to the
    // simulated players.
    const MediaPlayerBackend simulated =
        chooseMediaPlayerBackend(system, time, executor, true, DesktopBus::settledOn(bus.connect("program")));
    EXPECT_EQ(simulated.name, "simulated");
    // Asserted, not expected, because std::get on the next line throws when another alternative is
    // held.
    ASSERT_TRUE(std::holds_alternative<ScriptEngineFactory>(simulated.players));
    EXPECT_NE(std::get<ScriptEngineFactory>(simulated.players)(MediaProviderID::spotify), nullptr);

    const MediaPlayerBackend withoutBus = chooseMediaPlayerBackend(system, time, executor, false, DesktopBus::absent());
    EXPECT_EQ(withoutBus.name, "unavailable");
    // Without a bus the alternative is still the MPRIS one; the name is what tells the two apart.
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<MprisBus>>(withoutBus.players));
}

}  // namespace
}  // namespace nimbrel
