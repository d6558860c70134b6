#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "platform/appearance/SystemAppearanceClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The system's look as the simulated system describes it: its accessibility display options, accent
// colour and operating system version, read afresh on every call. A change of the simulated system's
// appearance, made on any thread, is taken to the main executor; there the observers are called when the
// options or the accent colour differ from those they were last told of. The system must outlive this
// object; create and destroy it on the main thread.
class SimulatedSystemAppearance final : public SystemAppearanceClient {
public:
    SimulatedSystemAppearance(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    AccessibilityDisplayOptions accessibilityDisplayOptions() const override;
    RGBAColor controlAccentColor() const override;
    std::optional<OperatingSystemVersion> operatingSystemVersion() const override;
    [[nodiscard]] Subscription addDisplayOptionsObserver(std::function<void()> handler) override;

private:
    // What the observers are told of a change of.
    using Look = std::pair<AccessibilityDisplayOptions, RGBAColor>;
    static Look lookOf(const SimulatedSystemState& state);

    SimulatedSystem& system_;
    ObserverList<void()> handlers_;
    // Last, so that it stops before the handlers it calls go.
    SimulatedStateObserver<Look> look_;
};

}  // namespace nimbrel
