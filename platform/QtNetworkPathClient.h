#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QNetworkInformation>
#include <QObject>

#include "core/concurrency/ObserverList.h"
#include "platform/NetworkPathClient.h"

namespace nimbrel {

// The network path from Qt's network information: reachability (online is "online", anything less is
// offline; while it is unknown there is no path yet), the transport medium and "metered" as expensive. A
// constrained path has no form here and is never reported. Each signal of the backend reaches the
// observers with the whole path when it differs from the last one told.
//
// Main thread only.
class QtNetworkPathClient final : public QObject, public NetworkPathClient {
    Q_OBJECT

public:
    // The path Qt's values describe.
    static ConnectivityContent pathOf(QNetworkInformation::Reachability reachability,
                                      QNetworkInformation::TransportMedium medium, bool metered);

    // Loads Qt's default backend; absent when this system has none.
    static std::unique_ptr<QtNetworkPathClient> create();

    std::optional<ConnectivityContent> currentPath() const override;
    [[nodiscard]] Subscription addPathObserver(std::function<void(const ConnectivityContent&)> observer) override;
    // The name of Qt's backend, for the diagnostics report.
    std::string_view backendName() const { return backendName_; }

private:
    explicit QtNetworkPathClient(QNetworkInformation& information);
    void tellIfChanged();

    QNetworkInformation& information_;
    std::string backendName_;
    std::optional<ConnectivityContent> told_;
    ObserverList<void(const ConnectivityContent&)> observers_;
};

}  // namespace nimbrel
