/*
 * Merges two sources of do-not-disturb into one status, choosing between them afresh at each
 * question. News from the server or the setting ends in tell(), which compares the place now read
 * with the last one before it passes the news on.
 */
#include "platform/focus/DesktopFocusStatusClient.h"

#include <utility>

#include "core/settings/CurrentDesktops.h"

namespace nimbrel {

DesktopFocusStatusClient::DesktopFocusStatusClient(std::shared_ptr<DesktopBus> sessionBus,
                                                   BannerSettingOpener openBannerSetting)
    : server_(std::move(sessionBus)), openBannerSetting_(std::move(openBannerSetting)) {
    // The setting is opened first, so that tell() and the observers it calls already find it.
    serverObservation_ = server_.addChangeObserver([this] {
        openBannerSettingIfNeeded();
        tell();
    });
}

DesktopFocusStatusClient::BannerSettingOpener DesktopFocusStatusClient::bannerSettingOf(
    std::string_view currentDesktops) {
    if (!currentDesktopsInclude(currentDesktops, {"GNOME"})) {
        return [](std::function<void()>) { return std::unique_ptr<GSettingsBooleanKey>(); };
    }
    return [](std::function<void()> changed) {
        return GSettingsBooleanKey::open("org.gnome.desktop.notifications", "show-banners", std::move(changed));
    };
}

std::optional<bool> DesktopFocusStatusClient::isFocused() const {
    switch (backend()) {
    case Backend::server:
        return server_.isFocused();
    case Backend::setting:
        // The setting says the opposite of the status: banners shown (true) reads as no focus
        // (false). The pointer is set here, since backend() names the setting only then.
        return !showBanners_->value();
    case Backend::none:
        break;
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
    switch (backend()) {
    case Backend::server:
        return "notification server";
    case Backend::setting:
        return "desktop setting";
    case Backend::none:
        break;
    }
    return "unavailable";
}

DesktopFocusStatusClient::Backend DesktopFocusStatusClient::backend() const {
    // Asks whether the server has a value, not what it is: an answer of false still selects the
    // server.
    if (server_.isFocused()) {
        return Backend::server;
    }
    return showBanners_ ? Backend::setting : Backend::none;
}

// The desktop's setting is opened the first time the server's property is missing, not before: a desktop
// whose server publishes it never maps GIO for this.
void DesktopFocusStatusClient::openBannerSettingIfNeeded() {
    if (bannerSettingOpened_ || server_.isFocused()) {
        return;
    }
    // Stays set even when the opener gives none, so the opener is called at most once.
    bannerSettingOpened_ = true;
    showBanners_ = openBannerSetting_([this] { tell(); });
}

void DesktopFocusStatusClient::tell() {
    const Backend now = backend();
    // The server's origin counts only while the server is the source; otherwise it is 0, so a
    // change of owner does not pass for a move while the setting is read throughout.
    const Place place{.backend = now, .serverOrigin = now == Backend::server ? server_.valueOrigin() : 0};
    if (place != place_) {
        place_ = place;
        ++origin_;
    }
    // Told even when the place is the same, as the value itself may have changed.
    observers_.notify();
}

}  // namespace nimbrel
