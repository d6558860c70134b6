/*
 * Finds the highest of the other builds in one pass, then compares it with this copy's own.
 */
#include "app/shell/SingleInstanceRule.h"

namespace nimbrel::SingleInstanceRule {

std::optional<std::size_t> copyToYieldTo(std::int64_t ownBuild, const std::vector<std::int64_t>& otherBuilds) {
    if (otherBuilds.empty()) {
        return std::nullopt;
    }
    std::size_t newest = 0;
    for (std::size_t index = 1; index < otherBuilds.size(); ++index) {
        // Strictly greater keeps the earliest of equals: 5, 9, 9 gives index 1.
        if (otherBuilds[index] > otherBuilds[newest]) {
            newest = index;
        }
    }
    if (otherBuilds[newest] < ownBuild) {
        return std::nullopt;
    }
    return newest;
}

}  // namespace nimbrel::SingleInstanceRule
