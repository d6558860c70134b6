#pragma once

#include <optional>
#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>

#include "tests/support/FirstAnswers.h"

namespace nimbrel::testing_support {

// The network manager on a test's private bus, as far as the network path reads it: the manager's State,
// Connectivity, PrimaryConnectionType and Metered through the standard properties interface, answered as
// `answers` says, and their PropertiesChanged. It owns the manager's name on its own connection to the
// bus. At first the path is fully connected over Wi-Fi and not metered.
class FakeNetworkManager final : public QDBusVirtualObject {
public:
    // The manager's State and Connectivity as the manager numbers them.
    static constexpr uint stateDisconnected = 20;
    static constexpr uint stateConnectedSite = 60;
    static constexpr uint stateConnectedGlobal = 70;
    static constexpr uint connectivityFull = 4;
    // Metered answers.
    static constexpr uint meteredYes = 1;
    static constexpr uint meteredNo = 2;

    explicit FakeNetworkManager(const std::string& busAddress);
    ~FakeNetworkManager() override;
    FakeNetworkManager(const FakeNetworkManager&) = delete;
    FakeNetworkManager& operator=(const FakeNetworkManager&) = delete;

    // Stores the manager's changed properties and signals them.
    void change(const QVariantMap& changed);
    // A connection of `type` ("802-3-ethernet", "gsm", ...) becomes the primary connection.
    void connectPrimary(const QString& type);

    FirstAnswers answers;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    // The answer to a properties call of the manager; nothing for any other call.
    std::optional<QDBusMessage> answer(const QDBusMessage& message) const;

    QString connectionName_;
    QDBusConnection connection_;
    QVariantMap manager_;
};

}  // namespace nimbrel::testing_support
