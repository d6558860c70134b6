// The simulated system's look reaching an appearance model built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

#include "app/design/AppearanceModel.h"
#include "app/shell/SimulatedSystemAppearance.h"
#include "core/concurrency/ManualExecutor.h"

namespace nimbrel {
namespace {

class SimulatedSystemAppearanceTest : public ::testing::Test {
protected:
    void change(const std::function<void(SimulatedAppearanceState&)>& edit) {
        system.update([&](SimulatedSystemState& state) { edit(state.appearance); });
    }

    SimulatedSystem system;
    std::shared_ptr<ManualExecutor> mainExecutor = std::make_shared<ManualExecutor>();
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

    EXPECT_EQ(appearance.controlAccentColor(), RGBAColor::bytes(255, 45, 85));
    EXPECT_EQ(appearance.accessibilityDisplayOptions(), (AccessibilityDisplayOptions{.reduceTransparency = true}));
    EXPECT_EQ(appearance.operatingSystemVersion(), (OperatingSystemVersion{26, 0, 0}));
}

TEST_F(SimulatedSystemAppearanceTest, EachOptionReachesItsModelValueOnTheMainExecutor) {
    struct Case {
        const char* name;
        bool SimulatedAppearanceState::*option;
        ObservableReader<bool> (AppearanceModel::*value)() const;
    };
    const Case cases[] = {
        {"increase contrast", &SimulatedAppearanceState::increaseContrast, &AppearanceModel::systemIncreaseContrast},
        {"reduce transparency", &SimulatedAppearanceState::reduceTransparency, &AppearanceModel::reduceTransparency},
        {"reduce motion", &SimulatedAppearanceState::reduceMotion, &AppearanceModel::reduceMotion},
        {"differentiate without colour", &SimulatedAppearanceState::differentiateWithoutColor,
         &AppearanceModel::differentiateWithoutColor},
    };
    for (const auto& [name, option, value] : cases) {
        SimulatedSystem fresh;
        SimulatedSystemAppearance client(fresh, mainExecutor);
        AppearanceModel model(client);
        int notified = 0;
        const Subscription observation = (model.*value)().addObserver([&](bool) { ++notified; });

        fresh.update([option](SimulatedSystemState& state) { state.appearance.*option = true; });
        EXPECT_FALSE((model.*value)().value()) << name << ": nothing reaches the model before the main loop runs";
        mainExecutor->runUntilIdle();

        EXPECT_TRUE((model.*value)().value()) << name;
        EXPECT_EQ(notified, 1) << name;
        const bool values[] = {model.reduceMotion().value(), model.reduceTransparency().value(),
                               model.systemIncreaseContrast().value(), model.differentiateWithoutColor().value()};
        EXPECT_EQ(std::ranges::count(values, true), 1) << name << ": only its own value changes";
    }
}

TEST_F(SimulatedSystemAppearanceTest, ModelReadsTheOptionsAtCreationAndTheAccentWhenAsked) {
    change([](SimulatedAppearanceState& look) { look.reduceMotion = true; });
    mainExecutor->runUntilIdle();
    AppearanceModel model(appearance);
    EXPECT_EQ(model.motionBehavior(), ResolvedMotionBehavior::reduced);

    change([](SimulatedAppearanceState& look) { look.accentColor = {.red = 0, .green = 200, .blue = 0}; });
    EXPECT_EQ(model.accentColor(), RGBAColor::bytes(0, 200, 0)) << "the system accent needs no main-loop turn";

    change([](SimulatedAppearanceState& look) { look.reduceMotion = false; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(model.motionBehavior(), ResolvedMotionBehavior::full);

    model.stop();
    change([](SimulatedAppearanceState& look) { look.reduceMotion = true; });
    mainExecutor->runUntilIdle();
    EXPECT_FALSE(model.reduceMotion().value()) << "a stopped model no longer follows the system";
}

TEST_F(SimulatedSystemAppearanceTest, ObserversAreCalledOnlyWhenTheOptionsChange) {
    int calls = 0;
    Subscription observation = appearance.addDisplayOptionsObserver([&] { ++calls; });

    change([](SimulatedAppearanceState& look) { look.accentColor = {.red = 1, .green = 2, .blue = 3}; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 0) << "the accent colour alone";

    change([](SimulatedAppearanceState& look) { look.increaseContrast = true; });
    change([](SimulatedAppearanceState& look) { look.increaseContrast = false; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 0) << "on and off again before the main loop ran";

    change([](SimulatedAppearanceState& look) { look.increaseContrast = true; });
    change([](SimulatedAppearanceState& look) { look.reduceMotion = true; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 1) << "two changes seen in one main-loop turn";

    observation.reset();
    change([](SimulatedAppearanceState& look) { look.increaseContrast = false; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calls, 1) << "removed";
}

TEST_F(SimulatedSystemAppearanceTest, AnObserverMayRemoveAnotherWhileTheyAreCalled) {
    int laterCalls = 0;
    Subscription later;
    const Subscription first = appearance.addDisplayOptionsObserver([&] { later.reset(); });
    later = appearance.addDisplayOptionsObserver([&] { ++laterCalls; });

    change([](SimulatedAppearanceState& look) { look.reduceTransparency = true; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(SimulatedSystemAppearanceTest, ChangesOnAnotherThreadAreToldOnTheMainThread) {
    std::thread::id calledOn;
    const Subscription observation =
        appearance.addDisplayOptionsObserver([&] { calledOn = std::this_thread::get_id(); });

    std::thread([this] { change([](SimulatedAppearanceState& look) { look.differentiateWithoutColor = true; }); }).join();
    EXPECT_EQ(calledOn, std::thread::id()) << "not on the changing thread";
    mainExecutor->runUntilIdle();
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(SimulatedSystemAppearanceTest, WorkLeftOnTheMainExecutorOutlivesTheClient) {
    auto client = std::make_unique<SimulatedSystemAppearance>(system, mainExecutor);
    int calls = 0;
    const Subscription observation = client->addDisplayOptionsObserver([&] { ++calls; });
    change([](SimulatedAppearanceState& look) { look.reduceMotion = true; });
    client.reset();

    EXPECT_GT(mainExecutor->runUntilIdle(), 0u);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace nimbrel
