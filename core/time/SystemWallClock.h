#pragma once

#include "core/time/WallClock.h"

namespace nimbrel {

// The system's wall clock, as the standard library reads it.
class SystemWallClock final : public WallClock {
public:
    WallInstant now() const override;
};

}  // namespace nimbrel
