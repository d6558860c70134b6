// A child of QtNetworkPathClientTests: Qt's network information reads the system bus the test names in
// DBUS_SYSTEM_BUS_ADDRESS, which must be set before anything in the process touches that bus. Takes
// the network path as the program does, from its chooser, and writes "not loaded" while Qt's network
// information is not loaded yet, then the backend's name, the current path, then every path told to
// observers, one line each, as "online wifi metered", "offline none unmetered" or "unknown"; exits
// with 3 when the simulated path stood in for a missing backend.
#include <cstdio>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QNetworkInformation>

#include "core/events/ConnectivityContent.h"
#include "platform/ClientSet.h"
#include "platform/NetworkPathClientChooser.h"
#include "platform/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"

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
    using namespace nimbrel;
    QCoreApplication application(argc, argv);
    SimulatedSystem system;
    ClientSet clients(ClientContext{.system = system, .mainExecutor = std::make_shared<QtMainExecutor>()});
    const auto client = clients.obtain<NetworkPathClient>();
    if (QNetworkInformation::instance() == nullptr) writeLine("not loaded");
    const auto path = client->currentPath();
    const std::string backend = clients.backends().front().second;
    writeLine(backend);
    if (backend == "simulated") return 3;
    writeLine(describe(path));
    const auto subscription =
        client->addPathObserver([](const ConnectivityContent& told) { writeLine(describe(told)); });
    return QCoreApplication::exec();
}
