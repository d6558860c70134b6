#pragma once

#include <QString>

#include "app/design/ContentScale.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/TimerContent.h"

namespace nimbrel {

// What the timer row shows of the event's countdown, as it was when the event was made: the remaining
// time (or a word for the phase) and, while running, how much of the time has gone.
struct TimerRowPresentation {
    QString label{};
    RGBAColor labelColor;
    // The share of the total already gone, 0...1.
    double progress = 0;
    bool showsBar = false;

    bool operator==(const TimerRowPresentation&) const = default;
};

namespace TimerPresentation {

inline constexpr ScaledLength spacing{10};
// Not scaled.
inline constexpr double barHeight = 4;

// 1 − remaining ÷ total in 0...1; 0 without a remaining time or a positive total.
double progress(const TimerContent& content);
TimerRowPresentation row(const TimerContent& content);

}  // namespace TimerPresentation
}  // namespace nimbrel
