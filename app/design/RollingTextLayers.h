#pragma once

namespace nimbrel {

// Where the two texts of a changing value stand: the old one rolls up and out while the new one rolls
// up from below (digits counting up); with `rolls` false (reduced motion) they only cross-fade. Offsets
// are fractions of the line height, downward positive.
struct RollingTextLayers {
    double leavingOffset = 0;
    double leavingOpacity = 0;
    double arrivingOffset = 0;
    double arrivingOpacity = 1;

    static RollingTextLayers at(double progress, bool rolls);
};

}  // namespace nimbrel
