#pragma once

#include <variant>

#include "core/system/SystemControlFailure.h"

namespace nimbrel {

// A backend's answer: the value read, or why there is none.
template <typename Value>
using SystemControlResult = std::variant<Value, SystemControlFailure>;

}  // namespace nimbrel
