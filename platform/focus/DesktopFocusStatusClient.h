#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/concurrency/ObserverList.h"
#include "platform/focus/DBusFocusStatusClient.h"
#include "platform/focus/FocusStatusClient.h"
#include "platform/gio/GSettingsBooleanKey.h"

namespace nimbrel {

// The desktop's do-not-disturb, from the first of its two standard places that has it: the notification
// server's "Inhibited" property on the session bus, followed as the server comes and goes; else, on GNOME
// only, the desktop's own setting, GIO's "show-banners" of "org.gnome.desktop.notifications" (banners off:
// do not disturb), opened only once the server is found without the property and followed through GIO.
// Where neither has it there is no value. Each move between the server (or another server) and the
// setting is another origin of the value. No permission is needed. Main thread only.
class DesktopFocusStatusClient final : public FocusStatusClient {
public:
    // `openBannerSetting` opens the desktop's setting with its change handler, or gives none.
    using BannerSettingOpener = std::function<std::unique_ptr<GSettingsBooleanKey>(std::function<void()> changed)>;

    DesktopFocusStatusClient(std::shared_ptr<DesktopBus> sessionBus, BannerSettingOpener openBannerSetting);

    // The opener of the desktop's setting for the desktops named by XDG_CURRENT_DESKTOP (a colon-separated
    // list): GIO's "show-banners" where GNOME is among them, whose setting it is; elsewhere one that gives
    // none, since another desktop's notifications do not follow it.
    static BannerSettingOpener bannerSettingOf(std::string_view currentDesktops);

    Authorization authorization() const override { return Authorization::authorized; }
    std::optional<bool> isFocused() const override;
    std::uint64_t valueOrigin() const override { return origin_; }
    void requestAuthorization(std::function<void()> answered) override;
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> handler) override;

    // Where the value comes from, for the diagnostics report: "notification server", "desktop setting" or
    // "unavailable".
    std::string backendName() const;

private:
    enum class Backend { none, server, setting };
    // Where the value is read: the backend, and for the server which of its owners.
    struct Place {
        Backend backend = Backend::none;
        std::uint64_t serverOrigin = 0;
        bool operator==(const Place&) const = default;
    };

    Backend backend() const;
    void openBannerSettingIfNeeded();
    // Counts a move to another place, then tells the observers.
    void tell();

    DBusFocusStatusClient server_;
    BannerSettingOpener openBannerSetting_;
    bool bannerSettingOpened_ = false;
    std::unique_ptr<GSettingsBooleanKey> showBanners_;
    Place place_;
    std::uint64_t origin_ = 0;
    ObserverList<void()> observers_;
    Subscription serverObservation_;
};

}  // namespace nimbrel
