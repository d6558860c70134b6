#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/concurrency/ObserverList.h"
#include "platform/dbus/DBusReadRetry.h"
#include "platform/network/NetworkManagerConnection.h"
#include "platform/network/NetworkPathClient.h"

namespace nimbrel {

// The network path from NetworkManager on the system bus: its State (connected globally is online, any
// other known state offline; an unknown state is no path), its PrimaryConnectionType for the interface
// and its Metered (yes, or guessed yes) as expensive. A constrained path has no form here. The manager
// is read once without waiting (the answer comes on the main loop) once its bus is settled, and again
// each time its name gains an owner, and followed by its PropertiesChanged, both heard through the program's one
// NetworkManagerConnection; nothing polls, nothing is started, and the main loop never waits for the
// manager. A read that fails, or has no answer within 5 s, is tried again while the
// manager's name has an owner (DBusReadRetry), and a late answer is still taken. Without the manager there
// is no path: a manager that leaves, or whose read fails or is late, is told once as no path.
// Each new path reaches the observers when it differs from the last one told. Main thread only.
class NetworkManagerPathClient final : public NetworkPathClient {
public:
    // The manager's numbers.
    static constexpr std::uint32_t stateUnknown = 0;
    static constexpr std::uint32_t stateConnectedGlobal = 70;
    static constexpr std::uint32_t meteredYes = 1;
    static constexpr std::uint32_t meteredGuessYes = 3;

    // The path the manager's values describe; absent while its state is unknown.
    static std::optional<ConnectivityContent> pathOf(std::uint32_t state, const QString& primaryConnectionType,
                                                     std::uint32_t metered);

    explicit NetworkManagerPathClient(std::shared_ptr<NetworkManagerConnection> manager);

    std::optional<ConnectivityContent> currentPath() const override;
    bool isPathUnavailable() const override { return absenceTold_; }
    [[nodiscard]] Subscription addPathObserver(
        std::function<void(const std::optional<ConnectivityContent>&)> observer) override;

private:
    void propertiesChanged(const QVariantMap& changed, const QStringList& invalidated);
    void readManager();
    void tellIfChanged();
    void tellAbsent();

    std::shared_ptr<NetworkManagerConnection> manager_;
    // The manager's properties as last read and changed; empty without the manager.
    QVariantMap properties_;
    DBusReadRetry read_;
    std::optional<ConnectivityContent> told_;
    // Whether the observers were last told that there is no manager to give a path.
    bool absenceTold_ = false;
    ObserverList<void(const std::optional<ConnectivityContent>&)> observers_;
    Subscription ownerChanges_;
    Subscription propertyChanges_;
    // The manager is first read once its bus is settled.
    Subscription settled_;
};

}  // namespace nimbrel
