#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/design/SystemAppearanceClient.h"
#include "core/concurrency/Executor.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The system's look as the simulated system describes it: its accessibility display options, accent
// colour and operating system version, read afresh on every call. A change of the simulated system's
// appearance, made on any thread, is taken to the main executor; there the display-options observers
// are called when the options differ from those they were last told of (a change of the accent colour
// alone calls nobody). The system must outlive this object; destroy it on the main thread.
class SimulatedSystemAppearance final : public SystemAppearanceClient {
public:
    SimulatedSystemAppearance(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    AccessibilityDisplayOptions accessibilityDisplayOptions() const override;
    RGBAColor controlAccentColor() const override;
    OperatingSystemVersion operatingSystemVersion() const override;
    ObserverToken addDisplayOptionsObserver(std::function<void()> handler) override;
    void removeDisplayOptionsObserver(ObserverToken token) override;

private:
    // The main thread's side, which work posted to the main executor reaches only while this object lives.
    struct Observers {
        const SimulatedSystem& system;
        AccessibilityDisplayOptions told;
        std::uint64_t lastToken = 0;
        std::map<std::uint64_t, std::function<void()>> handlers{};

        void tellIfChanged();
    };

    std::shared_ptr<Observers> observers_;
    SimulatedSystem::Subscription subscription_;
};

}  // namespace nimbrel
