/*
 * Defines the logging category that the calendar store code shares.
 */
#include "platform/eds/CalendarStoreLog.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(calendarStoreLog, "com.nimbrel.app.sources")

}  // namespace nimbrel
