#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/concurrency/Executor.h"
#include "core/updates/UpdateFrameworkError.h"
#include "platform/updates/UpdateFrameworkClient.h"

namespace nimbrel {

// The simulated update framework: it reads its settings from the program's information dictionary,
// makes drivers that start (unless told to fail), and answers each user-initiated check by playing its
// cycle of events, one per turn of the main executor. Tests and the demo steer it: they report events,
// errors and availability changes as the framework would, through the driver started last.
class SimulatedUpdateFramework final : public UpdateFrameworkClient {
public:
    // The demo's cycle: a release is found and offered in the update window.
    static std::vector<AppUpdateDriverEvent> demoCycle();

    // Settings that meet every rule of the configuration.
    static nlohmann::json demoInformation();

    explicit SimulatedUpdateFramework(std::shared_ptr<Executor> main,
                                      std::vector<AppUpdateDriverEvent> cycle = demoCycle(),
                                      nlohmann::json information = demoInformation());

    std::optional<AppUpdateConfiguration> configuration() const override;
    std::unique_ptr<AppUpdateDriver> makeDriver(const AppUpdateConfiguration& configuration) override;

    // What the next driver's `start()` does.
    void setStartFails(bool fails);
    // The framework's own availability changes; the started driver reports it on the next turn.
    void setCanCheck(bool canCheck);
    // Reports `event` through the driver started last, at once.
    void report(const AppUpdateDriverEvent& event);
    // Reports a failure of the framework with `error` through the driver started last, at once: the
    // driver's own refusal of a check the user did not start is dropped, every other error is sorted
    // into no update, cancelled or a failure.
    void reportError(const UpdateFrameworkError& error);

    int driversMade() const;
    int checksRequested() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace nimbrel
