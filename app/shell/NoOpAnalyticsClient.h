#pragma once

#include "app/shell/AnalyticsClient.h"

namespace nimbrel {

// The analytics client that drops every event.
struct NoOpAnalyticsClient final : AnalyticsClient {
    void record(std::string_view) override {}
};

}  // namespace nimbrel
