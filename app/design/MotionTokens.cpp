/*
 * Builds the press spring on first use, as MotionAnimation::spring is not constexpr.
 */
#include "app/design/MotionTokens.h"

namespace nimbrel::MotionTokens {

const MotionAnimation& press() {
    static const MotionAnimation token = MotionAnimation::spring(0.25, 0.65);
    return token;
}

}  // namespace nimbrel::MotionTokens
