#pragma once

namespace nimbrel {

// The steps of a settings slider: positions 0, 1, 2, ... stand for lower, lower + step, ... up to
// upper. A value between two steps is shown at the nearest one; a value outside the bounds at the
// nearer end.
struct SettingsSliderScale {
    double lower = 0;
    double upper = 1;
    double step = 1;

    int lastPosition() const;
    int positionOf(double value) const;
    double valueAt(int position) const;
};

}  // namespace nimbrel
