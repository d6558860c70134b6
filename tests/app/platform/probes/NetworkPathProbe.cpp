// A child of QtNetworkPathClientTests: Qt's network information reads the system bus the test names in
// DBUS_SYSTEM_BUS_ADDRESS, which must be set before anything in the process touches that bus. Writes
// the backend's name, the current path, then every path told to observers, one line each, as
// "online wifi metered", "offline none unmetered" or "unknown"; exits with 3 when no backend loads.
#include <cstdio>
#include <optional>
#include <string>

#include <QCoreApplication>

#include "core/events/ConnectivityContent.h"
#include "platform/QtNetworkPathClient.h"

namespace {

void writeLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string describe(const std::optional<nimbrel::ConnectivityContent>& path) {
    if (!path) {
        return "unknown";
    }
    return std::string(path->isOnline ? "online " : "offline ") + std::string(rawValue(path->interface)) +
           (path->isExpensive ? " metered" : " unmetered");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const auto client = nimbrel::QtNetworkPathClient::create();
    if (!client) {
        writeLine("no backend");
        return 3;
    }
    writeLine(std::string(client->backendName()));
    writeLine(describe(client->currentPath()));
    const auto subscription =
        client->addPathObserver([](const nimbrel::ConnectivityContent& path) { writeLine(describe(path)); });
    return QCoreApplication::exec();
}
