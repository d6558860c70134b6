#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/events/HUDActionKind.h"

namespace nimbrel {

// A button offered with an event. `id` is unique within one event's action list and is the
// descriptor's identity for views (e.g. "calendar.join").
struct HUDActionDescriptor {
    std::string id{};
    HUDActionKind kind;
    bool isPrimary = false;

    // All three fields; the id compares canonically.
    bool operator==(const HUDActionDescriptor& other) const;
};

}  // namespace nimbrel

template <>
struct std::hash<nimbrel::HUDActionDescriptor> {
    std::size_t operator()(const nimbrel::HUDActionDescriptor& descriptor) const noexcept;
};
