#pragma once

namespace nimbrel {

// One step of a damped spring, solved exactly rather than integrated, so any frame length is stable.
struct SpringState {
    double displacement = 0;  // value minus target
    double velocity = 0;
};

namespace SpringMotion {

// The state after `seconds` for a spring of the given mass, stiffness and damping.
SpringState advance(SpringState state, double mass, double stiffness, double damping, double seconds);

}  // namespace SpringMotion
}  // namespace nimbrel
