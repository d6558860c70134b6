#pragma once

#include <QLoggingCategory>

namespace nimbrel {

// The calendar store client's messages, in the "com.nimbrel.app.sources" category of the program's log.
Q_DECLARE_LOGGING_CATEGORY(calendarStoreLog)

}  // namespace nimbrel
