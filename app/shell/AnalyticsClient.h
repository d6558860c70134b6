#pragma once

#include <string_view>

namespace nimbrel {

// Where usage events would go. The program collects none: the composition root holds a
// NoOpAnalyticsClient and no component records anything.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    virtual void record(std::string_view event) = 0;
};

}  // namespace nimbrel
