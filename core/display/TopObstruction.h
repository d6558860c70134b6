#pragma once

#include <optional>

#include "core/display/Rect.h"

namespace nimbrel {

// What occupies the middle of a display's top edge: a camera housing, or nothing.
class TopObstruction {
public:
    static TopObstruction none() { return TopObstruction(); }
    static TopObstruction camera(Rect housing) { return TopObstruction(housing); }

    // The camera housing's rectangle; nothing when the display has none.
    const std::optional<Rect>& cameraHousing() const { return camera_; }

    bool operator==(const TopObstruction&) const = default;

private:
    TopObstruction() = default;
    explicit TopObstruction(Rect housing) : camera_(housing) {}

    std::optional<Rect> camera_;
};

}  // namespace nimbrel
