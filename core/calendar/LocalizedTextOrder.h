#pragma once

#include <string_view>

// The order of texts that people read in lists: the default locale's collation, letter case ignored.
namespace nimbrel::LocalizedTextOrder {

// Negative, zero or positive as `lhs` sorts before, with, or after `rhs`.
int compareIgnoringCase(std::string_view lhs, std::string_view rhs);

}  // namespace nimbrel::LocalizedTextOrder
