#pragma once

#include <concepts>
#include <utility>

namespace nimbrel {

// A member of a construction aggregate that every construction must name: it has no default, so a
// designated initialiser that leaves it out does not compile. Takes anything that converts to Value.
template <typename Value>
class RequiredField {
public:
    template <std::convertible_to<Value> From>
    RequiredField(From&& value) : value_(std::forward<From>(value)) {}

    Value& operator*() { return value_; }

private:
    Value value_;
};

}  // namespace nimbrel
