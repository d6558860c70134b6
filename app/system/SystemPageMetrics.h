#pragma once

#include <algorithm>

#include "app/design/ContentScale.h"

namespace nimbrel::SystemPageMetrics {

// The System page's lengths scale with the size scale kept in 0.8...1.6 (contentScale); a touch target
// is never smaller than 44 points.
inline double touchFloor(double scale) {
    return std::max(44.0, 28 * scale);
}

}  // namespace nimbrel::SystemPageMetrics
