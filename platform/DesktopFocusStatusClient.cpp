/*
 * Joins the notification server's state and the desktop's banner setting into one value, the
 * server's winning whenever it has one. Changes of either source reach the same `observers_`, who
 * are told only that something changed and read the value again themselves.
 */
#include "platform/DesktopFocusStatusClient.h"

#include <utility>

#include <QTimer>

namespace nimbrel {

DesktopFocusStatusClient::DesktopFocusStatusClient(QDBusConnection sessionBus, BannerSettingOpener openBannerSetting)
    : server_(std::move(sessionBus)), openBannerSetting_(std::move(openBannerSetting)) {
    serverObservation_ = server_.addChangeObserver([this] {
        // Comes before the notification, so that observers reading `isFocused` already find the
        // setting in place.
        openBannerSettingIfNeeded();
        observers_.notify();
    });
}

std::unique_ptr<GSettingsBooleanKey> DesktopFocusStatusClient::openShowBanners(std::function<void()> changed) {
    return GSettingsBooleanKey::open("org.gnome.desktop.notifications", "show-banners", std::move(changed));
}

std::optional<bool> DesktopFocusStatusClient::isFocused() const {
    // Tests whether there is a value, not whether it is true: a server that answers false is
    // returned as false and does not fall through to the setting.
    if (const std::optional<bool> inhibited = server_.isFocused()) {
        return inhibited;
    }
    if (showBanners_) {
        return !showBanners_->value();
    }
    return std::nullopt;
}

void DesktopFocusStatusClient::requestAuthorization(std::function<void()> answered) {
    server_.requestAuthorization(std::move(answered));
}

Subscription DesktopFocusStatusClient::addChangeObserver(std::function<void()> handler) {
    return observers_.add(std::move(handler));
}

std::string DesktopFocusStatusClient::backendName() const {
    // Follows the same order as `isFocused`, so the name matches the source in use.
    if (server_.isFocused()) {
        return "notification server";
    }
    return showBanners_ ? "desktop setting" : "unavailable";
}

// The desktop's setting is opened the first time the server's property is missing, not before: a desktop
// whose server publishes it never maps GIO for this.
void DesktopFocusStatusClient::openBannerSettingIfNeeded() {
    if (bannerSettingOpened_ || server_.isFocused()) {
        return;
    }
    // Set apart from `showBanners_`, which stays null when the opener gives nothing; without the
    // flag each server change would try again.
    bannerSettingOpened_ = true;
    showBanners_ = openBannerSetting_([this] { observers_.notify(); });
}

}  // namespace nimbrel
