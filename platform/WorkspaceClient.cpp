/*
 * Tests whether text is a complete URL and picks an installed settings application, the earliest
 * listed winning.
 */
#include "platform/WorkspaceClient.h"

#include <QUrl>

namespace nimbrel {

bool WorkspaceClient::isAbsoluteURL(const std::string& url) {
    // Strict parsing refuses malformed text instead of mending it; "example.org/a" has no scheme,
    // so it counts as relative.
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() && !parsed.isRelative();
}

std::optional<std::string> WorkspaceClient::knownSettingsApplication() const {
    for (const char* application : settingsApplications) {
        if (isApplicationInstalled(application)) return application;
    }
    return std::nullopt;
}

}  // namespace nimbrel
