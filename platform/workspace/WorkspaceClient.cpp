/*
 * Accepts text only if Qt's strict parser finds it valid and with a scheme, so "docs/a" fails.
 */
#include "platform/workspace/WorkspaceClient.h"

#include <QUrl>

namespace nimbrel {

bool WorkspaceClient::isAbsoluteURL(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() && !parsed.isRelative();
}

}  // namespace nimbrel
