#pragma once

namespace nimbrel {

// `value` held within lowest...highest first and only then rounded to the nearest whole number, halves
// away from zero, so that no value, however large, overflows on the way; NaN gives `lowest`.
int roundedWithin(double value, int lowest, int highest);

}  // namespace nimbrel
