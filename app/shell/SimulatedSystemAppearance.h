#pragma once

#include "app/design/SystemAppearanceClient.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The system's look as the simulated system describes it: its operating system version. The simulated
// system has no accessibility display options or accent colour of its own yet, so the options are all
// off, the accent is the system's default blue and no option ever changes.
class SimulatedSystemAppearance final : public SystemAppearanceClient {
public:
    explicit SimulatedSystemAppearance(const SimulatedSystem& system) : system_(system) {}

    AccessibilityDisplayOptions accessibilityDisplayOptions() const override { return {}; }
    RGBAColor controlAccentColor() const override { return RGBAColor::bytes(10, 132, 255); }
    OperatingSystemVersion operatingSystemVersion() const override;
    ObserverToken addDisplayOptionsObserver(std::function<void()> handler) override;
    void removeDisplayOptionsObserver(ObserverToken token) override;

private:
    const SimulatedSystem& system_;
    std::uint64_t lastToken_ = 0;
};

}  // namespace nimbrel
