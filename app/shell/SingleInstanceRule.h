#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nimbrel::SingleInstanceRule {

// Which other running copy this one must yield to, given this copy's build and the other copies'
// builds in listing order: the newest of them (the earliest listed among equal builds) when it is at
// least as new as this copy. Nothing means this copy goes on, and every other copy is older.
std::optional<std::size_t> copyToYieldTo(std::int64_t ownBuild, const std::vector<std::int64_t>& otherBuilds);

}  // namespace nimbrel::SingleInstanceRule
