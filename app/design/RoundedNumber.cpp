/*
 * Tests for NaN first, since clamping would let it through to an undefined integer conversion.
 */
#include "app/design/RoundedNumber.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

int roundedWithin(double value, int lowest, int highest) {
    if (std::isnan(value)) return lowest;
    return static_cast<int>(std::round(std::clamp(value, double(lowest), double(highest))));
}

}  // namespace nimbrel
