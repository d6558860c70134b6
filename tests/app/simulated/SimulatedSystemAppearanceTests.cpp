/*
 * Checks the client that presents the simulated system's appearance as accessibility options, an
 * accent colour and a system version. Its getters answer from the current state at once, while its
 * observers are called later, from the main executor. Tests therefore change the state, run the
 * executor and only then count calls. Observers hear about a turn as a whole and are left alone
 * when it ends where it started.
 */
#include "platform/simulated/SimulatedSystemAppearance.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "core/concurrency/ManualExecutor.h"

namespace nimbrel {
namespace {

class SimulatedSystemAppearanceTest : public ::testing::Test {
protected:
    // Hands only the appearance section to the edit. The edit is captured by reference, which
    // relies on the update running it before it returns.
    void change(const std::function<void(SimulatedAppearanceState&)>& edit) {
        system.update([&](SimulatedSystemState& state) { edit(state.appearance); });
    }

    SimulatedSystem system;
    std::shared_ptr<ManualExecutor> mainExecutor = std::make_shared<ManualExecutor>();
    // Has to stay below the system and the executor, because members are built in the order of
    // their declaration.
    SimulatedSystemAppearance appearance{system, mainExecutor};
};

TEST_F(SimulatedSystemAppearanceTest, ReadsTheSystemsLookAtEveryCall) {
    EXPECT_EQ(appearance.accessibilityDisplayOptions(), AccessibilityDisplayOptions{});
    EXPECT_EQ(appearance.controlAccentColor(), RGBAColor::bytes(10, 132, 255));

    change([](SimulatedAppearanceState& look) {
        look.accentColor = {.red = 255, .green = 45, .blue = 85};
        look.reduceTransparency = true;
    });
    system.update([](SimulatedSystemState& state) { state.operatingSystem.majorVersion = 26; });

    // The executor has not run since the change, so the getters do not depend on the work that
    // calls observers.
    EXPECT_EQ(appearance.controlAccentColor(), RGBAColor::bytes(255, 45, 85));
    EXPECT_EQ(appearance.accessibilityDisplayOptions(), (AccessibilityDisplayOptions{.reduceTransparency = true}));
    // Only the major version was set; the other two parts come out as zero.
    EXPECT_EQ(appearance.operatingSystemVersion(), (OperatingSystemVersion{26, 0, 0}));
}

TEST_F(SimulatedSystemAppearanceTest, ObserversAreCalledOnlyWhenTheOptionsOrTheAccentChange) {
    int calls = 0;
    Subscription observation = appearance.addDisplayOptionsObserver([&] { ++calls; });

    change([](SimulatedAppearanceState& look) { look.accentColor = {.red = 1, .green = 2, .blue = 3}; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 1) << "the accent colour alone";

    // When the executor runs, the options equal the ones observers were last called for, so the
    // count stays at one.
    change([](SimulatedAppearanceState& look) { look.increaseContrast = true; });
    change([](SimulatedAppearanceState& look) { look.increaseContrast = false; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 1) << "on and off again before the main loop ran";

    // Two different options change here, but both are in place when the executor runs, which makes
    // one call and a count of two.
    change([](SimulatedAppearanceState& look) { look.increaseContrast = true; });
    change([](SimulatedAppearanceState& look) { look.reduceMotion = true; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 2) << "two changes seen in one main-loop turn";

    observation.reset();
    change([](SimulatedAppearanceState& look) { look.increaseContrast = false; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 2) << "removed";
}

TEST_F(SimulatedSystemAppearanceTest, AnObserverMayRemoveAnotherWhileTheyAreCalled) {
    int laterCalls = 0;
    // Declared before the first observer because that one's callback refers to it. It is filled in
    // below, before anything can call the callback.
    Subscription later;
    const Subscription first = appearance.addDisplayOptionsObserver([&] { later.reset(); });
    later = appearance.addDisplayOptionsObserver([&] { ++laterCalls; });

    // Both observers are registered when the calling begins. The first one removes the second
    // before its turn, and the second must then be skipped.
    change([](SimulatedAppearanceState& look) { look.reduceTransparency = true; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(SimulatedSystemAppearanceTest, ChangesOnAnotherThreadAreToldOnTheMainThread) {
    // A default thread id stands for no thread, so it keeps comparing equal to another default one
    // until the observer has run.
    std::thread::id calledOn;
    const Subscription observation =
        appearance.addDisplayOptionsObserver([&] { calledOn = std::this_thread::get_id(); });

    std::thread([this] {
        change([](SimulatedAppearanceState& look) { look.differentiateWithoutColor = true; });
    }).join();
    EXPECT_EQ(calledOn, std::thread::id()) << "not on the changing thread";
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(SimulatedSystemAppearanceTest, WorkLeftOnTheMainExecutorOutlivesTheClient) {
    // A second client beside the fixture's, held by pointer so that it can be destroyed while the
    // work for the change still waits.
    auto client = std::make_unique<SimulatedSystemAppearance>(system, mainExecutor);
    int calls = 0;
    const Subscription observation = client->addDisplayOptionsObserver([&] { ++calls; });
    change([](SimulatedAppearanceState& look) { look.reduceMotion = true; });
    client.reset();

    // Shows that work really was waiting; without it, zero calls would prove nothing. The
    // observer's subscription also outlives the client and is dropped at the end of the test.
    EXPECT_GT(mainExecutor->runUntilIdle(), 0u);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace nimbrel
