#include "app/shell/SimulatedSystemAppearance.h"

namespace nimbrel {

OperatingSystemVersion SimulatedSystemAppearance::operatingSystemVersion() const {
    return {.major = system_.state().operatingSystem.majorVersion, .minor = 0, .patch = 0};
}

// The options never change, so the handler is never called and need not be kept.
ObserverToken SimulatedSystemAppearance::addDisplayOptionsObserver(std::function<void()> /*handler*/) {
    return ObserverToken{++lastToken_};
}

void SimulatedSystemAppearance::removeDisplayOptionsObserver(ObserverToken /*token*/) {}

}  // namespace nimbrel
