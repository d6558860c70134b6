#include "app/shell/HUDLog.h"

#include <QString>

#include "app/shell/AppLogger.h"

namespace nimbrel {

void logHUDNotice(std::string_view message) {
    AppLogger::hud().notice(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
}

}  // namespace nimbrel
