#include "app/design/EaseOutCurve.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::EaseOutCurve {
namespace {

// Control points of the curve; the end points are (0,0) and (1,1).
constexpr double x1 = 0.0, y1 = 0.0, x2 = 0.58, y2 = 1.0;

double bezier(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierDerivative(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// The curve parameter whose x is the given value: Newton steps, then bisection when they stall.
double parameterFor(double x) {
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(t, x1, x2) - x;
        if (std::abs(error) < 1e-9) return t;
        const double derivative = bezierDerivative(t, x1, x2);
        if (std::abs(derivative) < 1e-9) break;
        t -= error / derivative;
    }
    double low = 0, high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double value = bezier(t, x1, x2);
        if (std::abs(value - x) < 1e-9) break;
        (value < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return t;
}

}  // namespace

double progress(double x) {
    if (!(x > 0)) return 0;
    if (x >= 1) return 1;
    return bezier(parameterFor(x), y1, y2);
}

double slope(double x) {
    const double t = parameterFor(std::clamp(x, 0.0, 1.0));
    const double dx = bezierDerivative(t, x1, x2);
    if (dx > 1e-9) return bezierDerivative(t, y1, y2) / dx;
    // Both first derivatives vanish at the start; the slope is then the ratio of the second ones.
    return (y2 - 2 * y1) / (x2 - 2 * x1);
}

}  // namespace nimbrel::EaseOutCurve
