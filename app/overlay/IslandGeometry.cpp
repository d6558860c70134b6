#include "app/overlay/IslandGeometry.h"

#include <cmath>

namespace nimbrel::IslandGeometry {

double nonNegativeLength(double length) {
    return std::isnan(length) || length < 0 ? 0 : length;
}

}  // namespace nimbrel::IslandGeometry
