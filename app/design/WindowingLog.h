#pragma once

#include <QLoggingCategory>

namespace nimbrel {

// The "com.nimbrel.app.windowing" category of the program's log: the island's windows and what they
// draw. AppLogger::windowing() writes to this same category.
Q_DECLARE_LOGGING_CATEGORY(windowingLog)

}  // namespace nimbrel
