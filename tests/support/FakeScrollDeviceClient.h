#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/input/ScrollDeviceClient.h"

namespace nimbrel::testing_support {

// Describes the devices the test lists, by identifier, and counts the questions.
class FakeScrollDeviceClient final : public ScrollDeviceClient {
public:
    std::map<std::int64_t, ScrollDeviceTraits> devices;

    std::size_t questions() const { return questions_; }

    std::optional<ScrollDeviceTraits> traits(std::int64_t deviceID) override {
        ++questions_;
        const auto found = devices.find(deviceID);
        return found != devices.end() ? std::optional(found->second) : std::nullopt;
    }

private:
    std::size_t questions_ = 0;
};

}  // namespace nimbrel::testing_support
