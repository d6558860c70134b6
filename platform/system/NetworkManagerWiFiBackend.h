#pragma once

#include <memory>
#include <mutex>

#include <QDBusConnection>

#include "core/system/SystemControlBackends.h"
#include "platform/system/NetworkManagerWiFiSignals.h"

namespace nimbrel {

// Wi-Fi power as NetworkManager's `WirelessEnabled` on the system bus. Without NetworkManager, or
// without a Wi-Fi device, there is no interface; a write the bus or the manager refuses for want of
// authorization is "authorization required". Start and stop on the main thread (the signals are
// delivered there); reads and writes on any thread, serialised by a lock of its own.
class NetworkManagerWiFiBackend final : public SystemWiFiPowerBackend {
public:
    explicit NetworkManagerWiFiBackend(QDBusConnection bus);
    ~NetworkManagerWiFiBackend() override;

    SystemControlResult<SystemWiFiPowerSnapshot> start(SystemControlEventHandler onEvent) override;
    void stop() override;
    SystemControlResult<SystemWiFiPowerSnapshot> snapshot() override;
    SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool on) override;

private:
    SystemControlResult<SystemWiFiPowerSnapshot> readLocked();

    std::mutex lifecycleLock_;
    QDBusConnection bus_;
    std::unique_ptr<NetworkManagerWiFiSignals> signals_;
    bool isActive_ = false;
};

}  // namespace nimbrel
