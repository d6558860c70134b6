#pragma once

#include <cmath>
#include <numbers>

namespace nimbrel {

// How a change moves to its new value: not at all, along a damped spring, or along an ease-out curve.
struct MotionAnimation {
    enum class Kind { none, spring, easeOut };

    Kind kind = Kind::none;
    // Spring: acceleration = (-stiffness * displacement - damping * velocity) / mass.
    double mass = 1;
    double stiffness = 0;
    double damping = 0;
    // Ease-out: the standard ease-out timing over this many seconds.
    double duration = 0;

    static constexpr MotionAnimation none() { return {}; }
    static constexpr MotionAnimation interpolatingSpring(double mass, double stiffness, double damping) {
        return {Kind::spring, mass, stiffness, damping, 0};
    }
    // A spring given by its response (the period of the undamped oscillation, in seconds) and its
    // damping fraction (the damping ratio), with mass 1.
    static MotionAnimation spring(double response, double dampingFraction) {
        const double angularFrequency = 2 * std::numbers::pi / response;
        return interpolatingSpring(1, angularFrequency * angularFrequency, 2 * dampingFraction * angularFrequency);
    }
    static constexpr MotionAnimation easeOut(double seconds) { return {Kind::easeOut, 1, 0, 0, seconds}; }

    constexpr bool operator==(const MotionAnimation&) const = default;
};

}  // namespace nimbrel
