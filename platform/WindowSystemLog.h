#pragma once

#include <QLoggingCategory>

namespace nimbrel {

// The window-system layer's lines in the program's "com.nimbrel.app.windowing" category, the one the
// island's windows and views log to.
Q_DECLARE_LOGGING_CATEGORY(windowSystemLog)

}  // namespace nimbrel
