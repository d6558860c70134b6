#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel::testing_support {

bool RecordingWorkspaceClient::openURL(const std::string& url) {
    requests.push_back({Request::Kind::openURL, url});
    return isAbsoluteURL(url) && urlHandlerAvailable;
}

bool RecordingWorkspaceClient::isApplicationInstalled(const std::string& bundleIdentifier) const {
    return installed.contains(bundleIdentifier);
}

void RecordingWorkspaceClient::openApplication(const std::string& bundleIdentifier) {
    requests.push_back({Request::Kind::openApplication, bundleIdentifier});
    if (installed.contains(bundleIdentifier)) {
        running.insert(bundleIdentifier);
        frontmost = bundleIdentifier;
    }
}

void RecordingWorkspaceClient::activateApplication(const std::string& bundleIdentifier) {
    requests.push_back({Request::Kind::activateApplication, bundleIdentifier});
    if (running.contains(bundleIdentifier)) {
        frontmost = bundleIdentifier;
    }
}

bool RecordingWorkspaceClient::openDefaultApplication(const std::string& contentType) {
    requests.push_back({Request::Kind::openDefaultApplication, contentType});
    return defaultApplications.contains(contentType);
}

}  // namespace nimbrel::testing_support
