#pragma once

#include <cmath>

namespace nimbrel {

// A length in points rounded to the whole points a widget's geometry and spacing take.
inline int wholePoints(double length) {
    return static_cast<int>(std::lround(length));
}

}  // namespace nimbrel
