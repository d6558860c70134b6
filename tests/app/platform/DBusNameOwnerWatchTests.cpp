// The watch of a D-Bus name: its first answer, the owner changes it tells, and a bus that is not there.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "platform/dbus/DBusNameOwnerWatch.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

const QString watchedName = QStringLiteral("com.nimbrel.Watched");

class DBusNameOwnerWatchTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::qtApplication(); }

    testing_support::PrivateBus bus;
    QDBusConnection owner = bus.connect(QStringLiteral("owner"));
};

// The first answer is no owner change: only what the bus announces afterwards is told, and the name's
// report follows both. What waits for the answer runs once it came, and at once after.
TEST_F(DBusNameOwnerWatchTest, TellsTheOwnerChangesAfterItsFirstAnswer) {
    ASSERT_TRUE(owner.registerService(watchedName));
    const auto watch = std::make_shared<DBusNameOwnerWatch>(
        DesktopBus::settledOn(bus.connect(QStringLiteral("watcher"))), watchedName);
    const auto name = presenceBackendName(watch, "watched");
    std::vector<bool> told;
    const Subscription changes = watch->addOwnerObserver([&](bool owned) { told.push_back(owned); });
    int answered = 0;
    watch->whenAnswered([&] { ++answered; });
    EXPECT_EQ(name(), "unavailable") << "not there until the bus says so";
    ASSERT_TRUE(processEventsUntil([&] { return answered == 1; }));
    EXPECT_TRUE(watch->hasOwner());
    EXPECT_EQ(name(), "watched");
    watch->whenAnswered([&] { ++answered; });
    EXPECT_EQ(answered, 2);

    ASSERT_TRUE(owner.unregisterService(watchedName));
    ASSERT_TRUE(processEventsUntil([&] { return told.size() == 1; }));
    EXPECT_FALSE(watch->isPresent());
    ASSERT_TRUE(owner.registerService(watchedName));
    ASSERT_TRUE(processEventsUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector{false, true}));
    EXPECT_EQ(name(), "watched");
}

// A bus too busy to answer within the 5 s the watch allows (its daemon stopped for longer) answers late: the
// late questions answer nothing, so the service never reads as missing, and the late answers are taken.
TEST_F(DBusNameOwnerWatchTest, TakesTheLateAnswersOfABusTooBusyToAnswerInTime) {
    ASSERT_TRUE(owner.registerService(watchedName));
    const QDBusConnection watcher = bus.connect(QStringLiteral("watcher"));
    std::optional<DBusNameOwnerWatch> watch;
    std::vector<bool> presentWhenAnswered;
    Subscription presence;
    {
        const testing_support::PrivateBus::Stopped busy(bus);
        watch.emplace(DesktopBus::settledOn(watcher), watchedName, DBusNameOwnerWatch::Startable::counted);
        presence = watch->addPresenceObserver([&] {
            if (watch->hasAnswered()) presentWhenAnswered.push_back(watch->isPresent());
        });
        const auto pastLateness = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        processEventsUntil([&] { return std::chrono::steady_clock::now() > pastLateness; });
        EXPECT_FALSE(watch->hasAnswered());
    }
    ASSERT_TRUE(processEventsUntil([&] { return watch->hasAnswered(); }));
    EXPECT_TRUE(watch->isPresent());
    EXPECT_EQ(presentWhenAnswered, std::vector<bool>{true});
}

// Without a bus the question fails: the service is not there, and what waits for the answer still runs.
TEST(DBusNameOwnerWatchWithoutABusTest, AnswersThatTheServiceIsNotThere) {
    testing_support::qtApplication();
    const testing_support::AbsentBus absent;
    DBusNameOwnerWatch watch(DesktopBus::settledOn(absent.connection()), watchedName,
                             DBusNameOwnerWatch::Startable::counted);
    bool answered = false;
    watch.whenAnswered([&] { answered = true; });
    ASSERT_TRUE(processEventsUntil([&] { return answered; }));
    EXPECT_FALSE(watch.isPresent());
}

}  // namespace
}  // namespace nimbrel
