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

TEST(MediaPlayerBackendTest, ChoosesTheBusPlayersOnlyForARealRunWithABus) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    SimulatedSystem system;
    ManualTimeSource time;
    const auto executor = std::make_shared<ManualExecutor>();

    const MediaPlayerBackend real = chooseMediaPlayerBackend(system, time, executor, false, bus.connect("program"));
    EXPECT_EQ(real.name, "MPRIS");
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<MprisBus>>(real.players));

    const MediaPlayerBackend simulated = chooseMediaPlayerBackend(system, time, executor, true, bus.connect("program"));
    EXPECT_EQ(simulated.name, "simulated");
    ASSERT_TRUE(std::holds_alternative<AppleScriptEngineFactory>(simulated.players));
    EXPECT_NE(std::get<AppleScriptEngineFactory>(simulated.players)(MediaProviderID::spotify), nullptr);

    const QString nowhere = QStringLiteral("nowhere");
    const MediaPlayerBackend withoutBus = chooseMediaPlayerBackend(
        system, time, executor, false, QDBusConnection::connectToBus("unix:path=/nonexistent/bus", nowhere));
    EXPECT_EQ(withoutBus.name, "simulated");
    QDBusConnection::disconnectFromBus(nowhere);
}

}  // namespace
}  // namespace nimbrel
