/*
 * Compares track snapshots and sorts a card's content into the layout's kinds, from which the log
 * name follows.
 */
#include "app/lock/LockScreenContent.h"

namespace nimbrel {

bool LockMediaSnapshot::operator==(const LockMediaSnapshot& other) const {
    // A missing image counts as key 0; equal pixels in separately made copies still differ.
    const auto key = [](const std::optional<QImage>& image) { return image ? image->cacheKey() : 0; };
    return content == other.content && key(artwork) == key(other.artwork) && capturedAt == other.capturedAt &&
           accent == other.accent && output == other.output;
}

LockWidgetLayout::ContentKind contentKind(const std::optional<LockScreenContent>& content) {
    using Kind = LockWidgetLayout::ContentKind;
    if (!content) return Kind::empty;
    if (std::holds_alternative<LockMediaSnapshot>(*content)) return Kind::media;
    // Whatever is left counts as calendar, so a type added to the variant needs its own test.
    return std::holds_alternative<LockTimerSnapshot>(*content) ? Kind::timer : Kind::calendar;
}

const char* contentKindName(const std::optional<LockScreenContent>& content) {
    return LockWidgetLayout::name(contentKind(content));
}

}  // namespace nimbrel
