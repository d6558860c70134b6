/*
 * Checks, case by case, which running copy a newly started one gives way to, given its own build
 * number and those of the others. The expected answer is a position in the list, or nothing when
 * the newcomer goes on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/shell/SingleInstanceRule.h"

namespace nimbrel {
namespace {

TEST(SingleInstanceRule, YieldsToTheNewestCopyWhenItIsAtLeastAsNew) {
    struct Case {
        const char* name;
        std::int64_t own;
        std::vector<std::int64_t> others;
        // An index into `others`, not a build number: own 42 against {41, 43, 7} expects 1, the
        // place of 43.
        std::optional<std::size_t> yieldTo;
    };
    const Case cases[] = {
        {"alone", 5, {}, std::nullopt},
        {"same build: the newcomer yields", 41, {41}, 0},
        {"newer newcomer goes on", 42, {41}, std::nullopt},
        {"several older copies only", 42, {41, 7, 0}, std::nullopt},
        {"several older and one newer", 42, {41, 43, 7}, 1},
        {"equal builds: the earliest listed wins", 3, {1, 9, 9}, 1},
        {"own build missing (0) against a non-numeric one (0)", 0, {0}, 0},
        {"negative build is below a missing one", -1, {0}, 0},
        {"missing build is above a negative one", 0, {-1}, std::nullopt},
    };
    for (const auto& [name, own, others, yieldTo] : cases) {
        EXPECT_EQ(SingleInstanceRule::copyToYieldTo(own, others), yieldTo) << name;
    }
}

}  // namespace
}  // namespace nimbrel
