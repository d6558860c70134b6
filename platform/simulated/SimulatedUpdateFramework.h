#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/concurrency/Executor.h"
#include "platform/updates/UpdateFrameworkClient.h"

namespace nimbrel {

// The simulated update framework: it accepts its configuration, makes drivers that start (unless told
// to fail), and answers each user-initiated check by playing its cycle of events, one per turn of the
// main executor. Tests and the demo steer it: they report events and availability changes as the
// framework would, through the driver started last.
class SimulatedUpdateFramework final : public UpdateFrameworkClient {
public:
    // The demo's cycle: a release is found and offered in the update window.
    static std::vector<AppUpdateDriverEvent> demoCycle();

    explicit SimulatedUpdateFramework(std::shared_ptr<Executor> main,
                                      std::vector<AppUpdateDriverEvent> cycle = demoCycle());

    std::optional<AppUpdateConfiguration> configuration() const override;
    std::unique_ptr<AppUpdateDriver> makeDriver(const AppUpdateConfiguration& configuration) override;

    // What the next driver's `start()` does.
    void setStartFails(bool fails);
    // The framework's own availability changes; the started driver reports it on the next turn.
    void setCanCheck(bool canCheck);
    // Reports `event` through the driver started last, at once.
    void report(const AppUpdateDriverEvent& event);

    int driversMade() const;
    int checksRequested() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace nimbrel
