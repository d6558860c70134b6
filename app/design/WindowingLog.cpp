/*
 * Holds the single definition of the category that the header declares.
 */
#include "app/design/WindowingLog.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(windowingLog, "com.nimbrel.app.windowing")

}  // namespace nimbrel
