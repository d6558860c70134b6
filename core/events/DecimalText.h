#pragma once

#include <string>

namespace nimbrel {

// The shortest decimal text that reads back to the same number, whole numbers ending in ".0" (a quarter
// second reads "0.25", 600 seconds "600.0").
std::string shortestDecimalText(double value);

}  // namespace nimbrel
