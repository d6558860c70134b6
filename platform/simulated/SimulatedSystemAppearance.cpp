/*
 * Answers questions about the system's look by converting the simulated state at the moment of the
 * call; nothing is cached for the callers. The same two conversions build the pair that the state
 * observer compares, so observers are called exactly for differences the getters would show.
 */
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

RGBAColor accentOf(const SimulatedSystemState& state) {
    const SimulatedColor accent = state.appearance.accentColor;
    return RGBAColor::bytes(accent.red, accent.green, accent.blue);
}

}  // namespace

// The new look is ignored because handlers take no argument and ask the getters again. The
// callback uses `handlers_`, which therefore has to be declared before `look_`.
SimulatedSystemAppearance::SimulatedSystemAppearance(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      look_(system, std::move(mainExecutor), SimulatedSection::appearance, &SimulatedSystemAppearance::lookOf,
            [this](const Look&) { handlers_.notify(); }) {}

SimulatedSystemAppearance::Look SimulatedSystemAppearance::lookOf(const SimulatedSystemState& state) {
    return {displayOptionsOf(state), accentOf(state)};
}

AccessibilityDisplayOptions SimulatedSystemAppearance::accessibilityDisplayOptions() const {
    return displayOptionsOf(system_.state());
}

RGBAColor SimulatedSystemAppearance::controlAccentColor() const {
    return accentOf(system_.state());
}

// Only the major version is simulated: 15 is reported as 15.0.0, and the result is never empty. A
// change of it calls no observer, since `look_` follows the appearance section alone.
std::optional<OperatingSystemVersion> SimulatedSystemAppearance::operatingSystemVersion() const {
    return OperatingSystemVersion{.major = system_.state().operatingSystem.majorVersion, .minor = 0, .patch = 0};
}

// Despite the name, a change of the accent colour calls the handler as well.
Subscription SimulatedSystemAppearance::addDisplayOptionsObserver(std::function<void()> handler) {
    return handlers_.add(std::move(handler));
}

}  // namespace nimbrel
