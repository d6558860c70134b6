/*
 * Builds a calendar event's list identity and compares two events field by field, text through the
 * canonical comparison and the rest by value.
 */
#include "core/events/CalendarContent.h"

#include "core/events/DecimalText.h"
#include "core/text/CanonicalText.h"

namespace nimbrel {

std::string CalendarContent::id() const {
    // Two events that share an identifier still get different ids when their times differ.
    return eventIdentifier.value_or(title) + "|" + shortestDecimalText(startDate.secondsSinceReferenceDate) + "|" +
           shortestDecimalText(endDate.secondsSinceReferenceDate);
}

// A start that is not a number makes an event unequal even to itself.
bool CalendarContent::operator==(const CalendarContent& other) const {
    return canonicallyEqualOptional(eventIdentifier, other.eventIdentifier) && canonicallyEqual(title, other.title) &&
           startDate == other.startDate && endDate == other.endDate && isAllDay == other.isAllDay &&
           canonicallyEqualOptional(joinURLString, other.joinURLString) &&
           canonicallyEqualOptional(calendarColorHex, other.calendarColorHex) &&
           canonicallyEqualOptional(location, other.location) &&
           canonicallyEqualOptional(calendarName, other.calendarName);
}

}  // namespace nimbrel
