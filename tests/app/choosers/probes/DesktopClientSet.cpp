// The clients a desktop run chooses: the program's components built on the production platform as a
// desktop run and started, then every facility they obtained written to standard output, one line each:
// "<facility>\t<backend>\t<type of its client>". It runs on whatever buses, folders and Qt platform it is
// started with, and ends once the components have started.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <QApplication>
#include <QTimer>

#include "app/components/ProductionComponents.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/ProductionPlatform.h"
#include "platform/dbus/DesktopBusConnector.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/LocalFileWriter.h"

int main(int argc, char* argv[]) {
    using namespace nimbrel;
    QApplication application(argc, argv);
    SimulatedSystem system;
    const DesktopBusConnector buses(DesktopBuses::waiting(), [] {});
    const std::shared_ptr<AppEnvironment> environment = AppEnvironment::create(
        makeProductionPlatform(system, testing_support::localFileWriter(), false, false, buses.buses()),
        productionComponents());
    environment->start();
    // After the work the start posted.
    QTimer::singleShot(0, &application, [&] {
        std::map<std::string, std::string> implementations;
        for (auto& [facility, implementation] : environment->clients().implementations()) {
            implementations[facility] = implementation;
        }
        for (const auto& [facility, backend] : environment->clients().backends()) {
            std::printf("%s\t%s\t%s\n", facility.c_str(), backend.c_str(), implementations[facility].c_str());
        }
        environment->shutdown();
        QCoreApplication::quit();
    });
    const int status = QApplication::exec();
    // What the shutdown posted runs before the components go (a bounded number of passes).
    for (int pass = 0; pass < 1000 && QtMainExecutor::queuedWork() > 0; ++pass) {
        QCoreApplication::sendPostedEvents();
    }
    return status;
}
