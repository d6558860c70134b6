/*
 * Follows a single number out of the simulated state through an observer that is given a section
 * to watch, a function that reads the part and a function to tell. A change only posts work to the
 * executor; the part is told when a test runs that executor. This lets a test place several
 * changes in one turn and see which of them are told. The system, the executor and the observer
 * are shared through the fixture.
 */
#include "platform/simulated/SimulatedStateObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/concurrency/ManualExecutor.h"

namespace nimbrel {
namespace {

// Follows the operating system's major version, noting every value told and the thread it was told on.
class SimulatedStateObserverTest : public ::testing::Test {
protected:
    void setVersion(int major) {
        system.update([major](SimulatedSystemState& state) { state.operatingSystem.majorVersion = major; });
    }

    SimulatedSystem system;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::vector<int> told;
    std::optional<std::thread::id> toldOn;
    // Declared last because it is built from the system and the executor and its callback writes
    // to the two members above; it is also destroyed first. Being optional, it can be dropped in
    // the middle of a test.
    std::optional<SimulatedStateObserver<int>> observer{
        std::in_place,
        system,
        executor,
        SimulatedSection::operatingSystem,
        [](const SimulatedSystemState& state) { return state.operatingSystem.majorVersion; },
        [this](const int& major) {
            told.push_back(major);
            toldOn = std::this_thread::get_id();
        }};
};

TEST_F(SimulatedStateObserverTest, SeveralChangesWithinOneTurnAreToldOnceWithTheNewestPart) {
    setVersion(14);
    setVersion(26);
    EXPECT_TRUE(told.empty()) << "nothing is told inside the change";

    executor->runUntilIdle();
    // Version 14 is never told, since the part is read when the work runs and not when it is
    // posted.
    EXPECT_EQ(told, std::vector<int>{26});

    setVersion(27);
    executor->runUntilIdle();
    EXPECT_EQ(told, (std::vector<int>{26, 27}));
}

TEST_F(SimulatedStateObserverTest, AnotherSectionOrAnEqualPartTellsNobody) {
    system.update([](SimulatedSystemState& state) { state.appearance.reduceMotion = true; });
    EXPECT_EQ(executor->pendingCount(), 0u) << "another section posts nothing";

    // The state starts at 15, so this turn ends on the value it began with.
    setVersion(14);
    setVersion(15);
    executor->runUntilIdle();
    EXPECT_TRUE(told.empty()) << "changed and changed back within one turn";

    setVersion(14);
    executor->runUntilIdle();
    // Compared with 14, the value told in the turn before, and not with the 15 the state started
    // from.
    setVersion(15);
    setVersion(14);
    executor->runUntilIdle();
    EXPECT_EQ(told, std::vector<int>{14}) << "what was told last is what counts as unchanged";
}

TEST_F(SimulatedStateObserverTest, AChangeOnAnotherThreadIsToldOnTheExecutor) {
    // Joining first means the change is complete and the thread gone before the list is read, so
    // an empty list shows that the change itself told nothing.
    std::thread([this] { setVersion(26); }).join();
    EXPECT_TRUE(told.empty());

    executor->runUntilIdle();
    EXPECT_EQ(told, std::vector<int>{26});
    EXPECT_EQ(toldOn, std::this_thread::get_id());
}

TEST_F(SimulatedStateObserverTest, DroppingItStopsItWithWorkAlreadyPosted) {
    setVersion(26);
    // The first change has posted its work by now. That work still runs but finds nobody to tell,
    // and the second change posts nothing.
    observer.reset();
    setVersion(27);

    EXPECT_EQ(executor->runUntilIdle(), 1u) << "only the work posted before it was dropped";
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace nimbrel
