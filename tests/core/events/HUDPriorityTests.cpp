/*
 * Pins the mapping between a priority and its integer in three places: the checked conversion from
 * a 64-bit value, the ordering, and the JSON form.
 */
#include "core/events/HUDPriority.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace nimbrel {
namespace {

// The row 1 << 32 catches narrowing before the range check: cut to 32 bits it becomes 0 and would
// pass as background.
TEST(HUDPriority, BuiltFromRawValueOnlyZeroToFour) {
    const struct {
        std::int64_t raw;
        std::optional<HUDPriority> expected;
    } rows[] = {
        {0, HUDPriority::background},
        {1, HUDPriority::low},
        {2, HUDPriority::normal},
        {3, HUDPriority::high},
        {4, HUDPriority::critical},
        {5, std::nullopt},
        {-1, std::nullopt},
        {std::int64_t{1} << 32, std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(hudPriorityFromRawValue(row.raw), row.expected) << row.raw;
    }
}

// Comparison must be strict, so a priority is not less than itself.
TEST(HUDPriority, OrdersByRawValue) {
    for (const HUDPriority priority : allHUDPriorities) {
        if (priority != HUDPriority::critical) {
            EXPECT_LT(priority, HUDPriority::critical);
        }
        if (priority != HUDPriority::background) {
            EXPECT_GT(priority, HUDPriority::background);
        }
    }
    EXPECT_LT(HUDPriority::normal, HUDPriority::high);
    EXPECT_FALSE(HUDPriority::high < HUDPriority::high);
}

TEST(HUDPriority, JsonFormIsTheRawInteger) {
    EXPECT_EQ(nlohmann::json(HUDPriority::high), 3);
    EXPECT_EQ(nlohmann::json(4).get<HUDPriority>(), HUDPriority::critical);
    EXPECT_EQ(nlohmann::json(0U).get<HUDPriority>(), HUDPriority::background);
    for (const auto* refused : {"5", "-1", "18446744073709551615", "\"high\"", "2.0"}) {
        EXPECT_THROW((void)nlohmann::json::parse(refused).get<HUDPriority>(), nlohmann::json::exception) << refused;
    }
}

}  // namespace
}  // namespace nimbrel
