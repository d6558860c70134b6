#pragma once

#include <functional>

#include "platform/input/PointerClient.h"

namespace nimbrel {

// The pointer of a desktop that does not tell where it is (no X server): it lies off every screen, so
// it is over no island, and tells of nothing it does.
class UnavailablePointerClient final : public PointerClient {
public:
    // Further out than any screen reaches.
    static constexpr Point nowhere{-1.0e9, -1.0e9};

    Point location() const override { return nowhere; }
    [[nodiscard]] Subscription observe(std::function<void(const PointerActivity&)>) override { return {}; }
};

}  // namespace nimbrel
