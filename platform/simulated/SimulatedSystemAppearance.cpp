#include "platform/simulated/SimulatedSystemAppearance.h"

#include <utility>

namespace nimbrel {

namespace {

AccessibilityDisplayOptions displayOptionsOf(const SimulatedSystemState& state) {
    const SimulatedAppearanceState& appearance = state.appearance;
    return {
        .reduceMotion = appearance.reduceMotion,
        .reduceTransparency = appearance.reduceTransparency,
        .increaseContrast = appearance.increaseContrast,
        .differentiateWithoutColor = appearance.differentiateWithoutColor,
    };
}

}  // namespace

SimulatedSystemAppearance::SimulatedSystemAppearance(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      displayOptions_(system, std::move(mainExecutor), SimulatedSection::appearance, displayOptionsOf,
                      [this](const AccessibilityDisplayOptions&) { handlers_.notify(); }) {}

AccessibilityDisplayOptions SimulatedSystemAppearance::accessibilityDisplayOptions() const {
    return displayOptionsOf(system_.state());
}

RGBAColor SimulatedSystemAppearance::controlAccentColor() const {
    const SimulatedColor accent = system_.state().appearance.accentColor;
    return RGBAColor::bytes(accent.red, accent.green, accent.blue);
}

std::optional<OperatingSystemVersion> SimulatedSystemAppearance::operatingSystemVersion() const {
    return OperatingSystemVersion{.major = system_.state().operatingSystem.majorVersion, .minor = 0, .patch = 0};
}

Subscription SimulatedSystemAppearance::addDisplayOptionsObserver(std::function<void()> handler) {
    return handlers_.add(std::move(handler));
}

}  // namespace nimbrel
