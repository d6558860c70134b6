/*
 * Turns Qt's reachability, transport medium and metered flag into one path value and passes it on
 * when it changes. The constructor records the current path and then ties the three change signals
 * to tellIfChanged, which reads the whole state afresh, compares it with the last path told and
 * notifies the observers. Which signal fired does not matter.
 */
#include "platform/QtNetworkPathClient.h"

#include <utility>

namespace nimbrel {

ConnectivityContent QtNetworkPathClient::pathOf(QNetworkInformation::Reachability reachability,
                                                QNetworkInformation::TransportMedium medium, bool metered) {
    using Medium = QNetworkInformation::TransportMedium;
    using Interface = ConnectivityContent::InterfaceClass;
    const bool online = reachability == QNetworkInformation::Reachability::Online;
    Interface interface = Interface::none;
    if (online) {
        switch (medium) {
        case Medium::WiFi:
            interface = Interface::wifi;
            break;
        case Medium::Ethernet:
            interface = Interface::wired;
            break;
        case Medium::Cellular:
            interface = Interface::cellular;
            break;
        // An online path with an unnamed medium is still a path, so it becomes "other"; "none" is
        // left for being offline.
        case Medium::Bluetooth:
        case Medium::Unknown:
            interface = Interface::other;
            break;
        }
    }
    return {.isOnline = online, .interface = interface, .isExpensive = metered};
}

std::unique_ptr<QtNetworkPathClient> QtNetworkPathClient::create() {
    if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance()) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<QtNetworkPathClient>(new QtNetworkPathClient(*QNetworkInformation::instance()));
}

QtNetworkPathClient::QtNetworkPathClient(QNetworkInformation& information)
    : information_(information), backendName_(information.backendName().toStdString()) {
    // Sets the starting point for comparison: a first signal that leaves the path as it was tells
    // observers nothing.
    told_ = currentPath();
    const auto changed = [this] { tellIfChanged(); };
    connect(&information_, &QNetworkInformation::reachabilityChanged, this, changed);
    connect(&information_, &QNetworkInformation::transportMediumChanged, this, changed);
    connect(&information_, &QNetworkInformation::isMeteredChanged, this, changed);
}

std::optional<ConnectivityContent> QtNetworkPathClient::currentPath() const {
    if (information_.reachability() == QNetworkInformation::Reachability::Unknown) {
        return std::nullopt;
    }
    return pathOf(information_.reachability(), information_.transportMedium(), information_.isMetered());
}

Subscription QtNetworkPathClient::addPathObserver(std::function<void(const ConnectivityContent&)> observer) {
    return observers_.add(std::move(observer));
}

void QtNetworkPathClient::tellIfChanged() {
    const auto path = currentPath();
    // An unknown reachability keeps told_ as it is, so going from Wi-Fi to unknown and back to the
    // same Wi-Fi notifies nobody.
    if (!path || path == told_) {
        return;
    }
    // Recorded before notifying, so a change signalled while an observer runs is compared with
    // this path and not the one before.
    told_ = path;
    observers_.notify(*path);
}

}  // namespace nimbrel
