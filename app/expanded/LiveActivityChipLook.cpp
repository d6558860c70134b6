/*
 * Turns the progress of a chip's highlight into its two colours, each mixed between an unselected
 * and a selected design token.
 */
#include "app/expanded/LiveActivityChipLook.h"

#include <algorithm>

#include "app/design/DesignTokens.h"

namespace nimbrel::LiveActivityChipLook {
namespace {

// Mixes each channel in a straight line: from 0.2 to 0.6 at progress 0.25 gives 0.3. Progress
// outside 0 to 1 is held at the nearer end.
RGBAColor between(const RGBAColor& from, const RGBAColor& to, double progress) {
    const double t = std::clamp(progress, 0.0, 1.0);
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.alpha, to.alpha)};
}

}  // namespace

RGBAColor fill(double selection) {
    return between(DesignTokens::fillQuaternary, DesignTokens::fillTertiary, selection);
}

RGBAColor labelColor(double selection) {
    return between(DesignTokens::textSecondary, DesignTokens::textPrimary, selection);
}

}  // namespace nimbrel::LiveActivityChipLook
