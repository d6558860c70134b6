#pragma once

#include <memory>
#include <string>

#include <QProcess>

namespace nimbrel::testing_support {

// A private message bus for one test: dbus-daemon with the session bus's configuration, on its own
// socket, stopped when the object goes, so tests speak real D-Bus beside (or without) the user's own
// session bus, as root as well.
class PrivateSessionBus {
public:
    // The running bus, or nothing (and `failure` says why) when dbus-daemon cannot start.
    static std::unique_ptr<PrivateSessionBus> start(std::string& failure);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The address clients connect to, e.g. "unix:path=/tmp/dbus-…,guid=…".
    const std::string& address() const { return address_; }

private:
    PrivateSessionBus() = default;

    QProcess daemon_;
    std::string address_;
};

}  // namespace nimbrel::testing_support
