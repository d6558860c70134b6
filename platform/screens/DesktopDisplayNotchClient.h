#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/screens/DisplayNotchClient.h"

namespace nimbrel {

// The camera housings of a desktop's displays: none, for no Linux display reports one, and none ever
// comes.
class DesktopDisplayNotchClient final : public DisplayNotchClient {
public:
    std::optional<DisplayNotch> notch(const std::string&, std::size_t) const override { return std::nullopt; }
    [[nodiscard]] Subscription addNotchObserver(std::function<void()>) override { return {}; }
};

}  // namespace nimbrel
