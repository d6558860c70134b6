#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include <QDBusConnection>
#include <QDBusError>

#include "core/system/SystemControlBackends.h"
#include "platform/system/NetworkManagerWiFiSignals.h"

namespace nimbrel {

// Wi-Fi power as NetworkManager's `WirelessEnabled`, over the program's one NetworkManagerConnection. Without
// NetworkManager, or without a Wi-Fi device, there is no interface, and the monitoring a start began tells the
// manager's (re)appearance and its device list's changes until `stop`; a write the bus or the manager refuses for want
// of authorization is "authorization required". Make it and let it go on the main thread, where the manager's signals
// come; start, reads and writes run on any thread, one at a time under a lock of their own, and each gives the manager
// `answerDeadline` in all to answer its calls (a write that much for the write, then that much for the read after it).
// A reading the manager fails or answers too late is followed, while monitoring, by another after a back-off
// (NetworkManagerWiFiSignals). `stop` takes no lock a call under way holds.
class NetworkManagerWiFiBackend final : public SystemWiFiPowerBackend {
public:
    static constexpr std::chrono::milliseconds defaultAnswerDeadline{5000};

    explicit NetworkManagerWiFiBackend(std::shared_ptr<NetworkManagerConnection> manager,
                                       std::chrono::milliseconds answerDeadline = defaultAnswerDeadline);
    ~NetworkManagerWiFiBackend() override;

    SystemControlResult<SystemWiFiPowerSnapshot> start(SystemControlEventHandler onEvent) override;
    void stop() override;
    SystemControlResult<SystemWiFiPowerSnapshot> snapshot() override;
    SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool on) override;

private:
    SystemControlResult<SystemWiFiPowerSnapshot> readLocked();
    SystemControlResult<SystemWiFiPowerSnapshot> readOnceLocked(std::optional<QDBusError>& failure);

    std::shared_ptr<NetworkManagerConnection> manager_;
    std::chrono::milliseconds answerDeadline_;
    NetworkManagerWiFiSignals signals_;
    std::mutex operationLock_;
    std::atomic<bool> isActive_ = false;
};

}  // namespace nimbrel
