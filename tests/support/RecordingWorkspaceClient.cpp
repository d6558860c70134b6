/*
 * Notes each request first and then answers from the sets the test filled, so a request that fails
 * is still listed. Opening an application feeds `running`, which a later activation checks.
 */
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel::testing_support {

bool RecordingWorkspaceClient::openURL(const std::string& url) {
    requests.push_back({Request::Kind::openURL, url});
    // A relative URL fails whatever the test set for the handler.
    return isAbsoluteURL(url) && urlHandlerAvailable;
}

bool RecordingWorkspaceClient::isApplicationInstalled(const std::string& applicationID) const {
    return installed.contains(applicationID);
}

void RecordingWorkspaceClient::openApplication(const std::string& applicationID) {
    requests.push_back({Request::Kind::openApplication, applicationID});
    // An application that is not installed leaves both the running set and the frontmost one
    // unchanged.
    if (installed.contains(applicationID)) {
        running.insert(applicationID);
        frontmost = applicationID;
    }
}

void RecordingWorkspaceClient::activateApplication(const std::string& applicationID) {
    requests.push_back({Request::Kind::activateApplication, applicationID});
    if (running.contains(applicationID)) {
        frontmost = applicationID;
    }
}

bool RecordingWorkspaceClient::openDefaultApplication(const std::string& contentType) {
    requests.push_back({Request::Kind::openDefaultApplication, contentType});
    return defaultApplications.contains(contentType);
}

}  // namespace nimbrel::testing_support
