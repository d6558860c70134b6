/*
 * Builds the label that tells one calendar from another, adding the account only when it is not
 * blank and says more than the title.
 */
#include "core/calendar/CalendarDescriptor.h"

#include "core/calendar/LocalizedTextOrder.h"
#include "core/events/WhitespaceTrimming.h"

namespace nimbrel {

std::string CalendarDescriptor::settingsDisplayName() const {
    if (!sourceTitle) return title;
    const std::string_view account = trimmingWhitespace(*sourceTitle);
    if (account.empty() || LocalizedTextOrder::compareIgnoringCase(account, title) == 0) return title;
    return title + " \u2014 " + std::string(account);
}

}  // namespace nimbrel
