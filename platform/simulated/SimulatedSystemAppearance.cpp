#include "app/shell/SimulatedSystemAppearance.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nimbrel {

namespace {

AccessibilityDisplayOptions displayOptionsOf(const SimulatedSystem& system) {
    const SimulatedAppearanceState appearance = system.state().appearance;
    return {
        .reduceMotion = appearance.reduceMotion,
        .reduceTransparency = appearance.reduceTransparency,
        .increaseContrast = appearance.increaseContrast,
        .differentiateWithoutColor = appearance.differentiateWithoutColor,
    };
}

}  // namespace

SimulatedSystemAppearance::SimulatedSystemAppearance(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : observers_(std::make_shared<Observers>(system)) {
    // The options are read on the main thread when the posted work runs, so that changes made on
    // several threads end in the newest options whatever order their work was posted in.
    subscription_ = system.observe([observers = std::weak_ptr(observers_), mainExecutor = std::move(mainExecutor)](
                                       const std::vector<SimulatedSection>& changed) {
        if (std::ranges::find(changed, SimulatedSection::appearance) == changed.end()) {
            return;
        }
        mainExecutor->post([observers] {
            if (const auto alive = observers.lock()) {
                alive->tellIfChanged();
            }
        });
    });
}

AccessibilityDisplayOptions SimulatedSystemAppearance::accessibilityDisplayOptions() const {
    return displayOptionsOf(observers_->system);
}

RGBAColor SimulatedSystemAppearance::controlAccentColor() const {
    const SimulatedColor accent = observers_->system.state().appearance.accentColor;
    return RGBAColor::bytes(accent.red, accent.green, accent.blue);
}

OperatingSystemVersion SimulatedSystemAppearance::operatingSystemVersion() const {
    return {.major = observers_->system.state().operatingSystem.majorVersion, .minor = 0, .patch = 0};
}

Subscription SimulatedSystemAppearance::addDisplayOptionsObserver(std::function<void()> handler) {
    return observers_->handlers.add(std::move(handler));
}

SimulatedSystemAppearance::Observers::Observers(const SimulatedSystem& observed)
    : system(observed), told(displayOptionsOf(observed)) {}

void SimulatedSystemAppearance::Observers::tellIfChanged() {
    const AccessibilityDisplayOptions current = displayOptionsOf(system);
    if (current == told) {
        return;
    }
    told = current;
    handlers.notify();
}

}  // namespace nimbrel
