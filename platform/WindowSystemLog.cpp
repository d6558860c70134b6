/*
 * Defines the category declared in the header, with no level disabled by default.
 */
#include "platform/WindowSystemLog.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(windowSystemLog, "com.nimbrel.app.windowing")

}  // namespace nimbrel
