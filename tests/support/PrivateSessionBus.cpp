/*
 * Starts dbus-daemon as a child process and takes its address from the first line it prints. A bus
 * is handed out only once that line is read; on an earlier return the unique_ptr destroys it, and
 * the destructor ends a daemon already running.
 */
#include "tests/support/PrivateSessionBus.h"

namespace nimbrel::testing_support {

namespace {

constexpr int startTimeoutMs = 10000;

}  // namespace

std::unique_ptr<PrivateSessionBus> PrivateSessionBus::start(std::string& failure) {
    std::unique_ptr<PrivateSessionBus> bus(new PrivateSessionBus());
    bus->daemon_.setStandardErrorFile(QProcess::nullDevice());
    bus->daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!bus->daemon_.waitForStarted(startTimeoutMs)) {
        failure = "dbus-daemon could not be run: " + bus->daemon_.errorString().toStdString();
        return nullptr;
    }
    // Output may arrive in pieces, so this waits for a whole line; the timeout applies to each
    // wait, not to their sum.
    while (!bus->daemon_.canReadLine()) {
        if (!bus->daemon_.waitForReadyRead(startTimeoutMs)) {
            failure = "dbus-daemon printed no address";
            return nullptr;
        }
    }
    bus->address_ = bus->daemon_.readLine().trimmed().toStdString();
    return bus;
}

PrivateSessionBus::~PrivateSessionBus() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(startTimeoutMs)) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
}

}  // namespace nimbrel::testing_support
