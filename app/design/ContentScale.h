#pragma once

#include <algorithm>

namespace nimbrel {

// The factor c that the expanded island's lengths scale with: the size scale kept in 0.8...1.6 (NaN
// counts as 0.8). A length written k × c is k points at scale 1.
inline double contentScale(double sizeScale) {
    return sizeScale > 0.8 ? std::min(sizeScale, 1.6) : 0.8;
}

// The factor m that media lengths scale with: the size scale kept in 1.0...1.6 (NaN counts as 1), so
// media never shrinks.
inline double mediaScale(double sizeScale) {
    return sizeScale > 1 ? std::min(sizeScale, 1.6) : 1.0;
}

// A length of the expanded island: `points` at scale 1, times c at any other.
struct ScaledLength {
    double points;

    double at(double sizeScale) const { return points * contentScale(sizeScale); }
};

}  // namespace nimbrel
