// One control's runner with its main executor and worker driven by hand: what a stop or a newer write
// leaves of the work still queued on the worker, and when a refresh overtaken by newer work is done.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/system/SystemControlRunner.h"
#include "core/concurrency/ManualExecutor.h"

namespace nimbrel {
namespace {

class CountingWiFiBackend final : public SystemWiFiPowerBackend {
public:
    SystemControlResult<SystemWiFiPowerSnapshot> start(SystemControlEventHandler) override {
        ++starts;
        return reading;
    }
    void stop() override { ++stops; }
    SystemControlResult<SystemWiFiPowerSnapshot> snapshot() override {
        ++reads;
        return reading;
    }
    SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool on) override {
        ++writes;
        reading.power = on ? SystemWiFiPower::on : SystemWiFiPower::off;
        return reading;
    }

    SystemWiFiPowerSnapshot reading{.power = SystemWiFiPower::off, .canToggle = true};
    int starts = 0;
    int stops = 0;
    int reads = 0;
    int writes = 0;
};

struct SystemControlRunnerTest : ::testing::Test {
    std::shared_ptr<CountingWiFiBackend> backend = std::make_shared<CountingWiFiBackend>();
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<ManualExecutor> worker = std::make_shared<ManualExecutor>();
    SystemControlRunner<SystemWiFiControlRules, SystemWiFiPowerBackend> runner{backend, main, worker};

    void runBoth() {
        while (worker->pendingCount() + main->pendingCount() > 0) {
            worker->runUntilIdle();
            main->runUntilIdle();
        }
    }
};

TEST_F(SystemControlRunnerTest, AStopBeforeTheWorkersTurnKeepsTheQueuedStartFromRunning) {
    runner.start(1);
    runner.stop(1);
    runBoth();
    EXPECT_EQ(backend->starts, 0) << "the start was stopped before it began";
    EXPECT_EQ(backend->stops, 2) << "once at once on the main thread, once on the worker after the queue";

    // A new period starts afresh: its start runs.
    runner.start(2);
    runBoth();
    EXPECT_EQ(backend->starts, 1);
    EXPECT_TRUE(runner.isStarted());
}

TEST_F(SystemControlRunnerTest, AWriteQueuedWhenThePeriodEndsNeverReachesTheBackend) {
    runner.start(1);
    runBoth();
    runner.request(true);
    ASSERT_EQ(worker->pendingCount(), 1u) << "the write waits for the worker";
    runner.stop(1);
    runBoth();
    EXPECT_EQ(backend->writes, 0);

    // A write of the next period reaches it.
    runner.start(2);
    runBoth();
    runner.request(true);
    runBoth();
    EXPECT_EQ(backend->writes, 1);
    EXPECT_EQ(runner.state().value().power, SystemWiFiPower::on);
}

TEST_F(SystemControlRunnerTest, ARefreshOvertakenByANewerReadIsDoneWhenThatOneLandsWithTheWriteAskedMeanwhile) {
    runner.start(1);
    runBoth();
    std::optional<SystemControlPhase> phaseWhenDone;
    runner.refresh(1, true, false, [&] { phaseWhenDone = runner.state().value().phase; });
    // A newer read overtakes it, as the read after a backend's event does.
    runner.refresh(1, false, false, {});
    worker->runOne();
    main->runUntilIdle();
    EXPECT_FALSE(phaseWhenDone) << "the control still reads loading";

    runner.request(true);
    runBoth();
    EXPECT_EQ(phaseWhenDone, SystemControlPhase::ready());
    EXPECT_EQ(backend->writes, 1) << "the write asked while loading is sent once the reading has landed";
    EXPECT_EQ(runner.state().value().power, SystemWiFiPower::on);
}

}  // namespace
}  // namespace nimbrel
