/*
 * Passes HUD messages to the app's log, converting UTF-8 views by explicit length since they need
 * not end in a null.
 */
#include "app/shell/HUDLog.h"

#include <QString>

#include "platform/AppLogger.h"

namespace nimbrel {

void logHUDNotice(std::string_view message) {
    AppLogger::hud().notice(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
}

// Only the semantic key goes through privateValue; the kind is logged as it is.
void logHUDPresented(std::string_view kind, std::string_view semanticKey) {
    AppLogger::hud().info(QStringLiteral("presented %1 %2")
                              .arg(QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())),
                                   AppLogger::privateValue(QString::fromUtf8(
                                       semanticKey.data(), static_cast<qsizetype>(semanticKey.size())))));
}

}  // namespace nimbrel
