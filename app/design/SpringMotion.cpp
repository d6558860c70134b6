/*
 * Evaluates the closed-form solution of the spring equation, with the damping ratio choosing among
 * three forms. With mass 1 and stiffness 100, damping 10 gives a ratio of 0.5 and oscillates, 20
 * is critical, and more creeps in without oscillating.
 */
#include "app/design/SpringMotion.h"

#include <cmath>

namespace nimbrel::SpringMotion {

SpringState advance(SpringState state, double mass, double stiffness, double damping, double seconds) {
    const double x0 = state.displacement;
    const double v0 = state.velocity;
    const double t = seconds;
    // Written as negations so that NaN is caught too; such a spring is at rest on its target.
    if (!(mass > 0) || !(stiffness > 0)) return {0, 0};
    const double omega = std::sqrt(stiffness / mass);
    const double zeta = damping / (2 * std::sqrt(stiffness * mass));
    if (zeta < 1 - 1e-9) {
        const double decay = zeta * omega;
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double a = x0;
        const double b = (v0 + decay * x0) / omegaD;
        const double e = std::exp(-decay * t);
        const double c = std::cos(omegaD * t);
        const double s = std::sin(omegaD * t);
        return {e * (a * c + b * s), e * ((b * omegaD - decay * a) * c - (a * omegaD + decay * b) * s)};
    }
    // The narrow band around 1 keeps the other two forms from dividing by a nearly zero omegaD or
    // r2 - r1.
    if (zeta <= 1 + 1e-9) {
        const double b = v0 + omega * x0;
        const double e = std::exp(-omega * t);
        return {(x0 + b * t) * e, (v0 - omega * b * t) * e};
    }
    const double root = omega * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * omega + root;
    const double r2 = -zeta * omega - root;
    // Solves c1 + c2 = x0 and r1 * c1 + r2 * c2 = v0, the state at time zero.
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, r1 * c1 * e1 + r2 * c2 * e2};
}

}  // namespace nimbrel::SpringMotion
