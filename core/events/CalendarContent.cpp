#include "core/events/CalendarContent.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/text/CanonicalText.h"

namespace nimbrel {
namespace {

// The shortest decimal text that reads back to the same number, whole numbers ending in ".0".
std::string shortestDecimal(double value) {
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (std::isfinite(value) && text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace

std::string CalendarContent::id() const {
    return eventIdentifier.value_or(title) + "|" + shortestDecimal(startDate.secondsSinceReferenceDate) + "|" +
           shortestDecimal(endDate.secondsSinceReferenceDate);
}

bool CalendarContent::operator==(const CalendarContent& other) const {
    return canonicallyEqualOptional(eventIdentifier, other.eventIdentifier) && canonicallyEqual(title, other.title) &&
           startDate == other.startDate && endDate == other.endDate && isAllDay == other.isAllDay &&
           canonicallyEqualOptional(joinURLString, other.joinURLString) &&
           canonicallyEqualOptional(calendarColorHex, other.calendarColorHex) &&
           canonicallyEqualOptional(location, other.location) &&
           canonicallyEqualOptional(calendarName, other.calendarName);
}

}  // namespace nimbrel
