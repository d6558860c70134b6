#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDBusConnection>

#include "core/concurrency/ObserverList.h"
#include "platform/DBusFocusStatusClient.h"
#include "platform/FocusStatusClient.h"
#include "platform/GSettingsBooleanKey.h"

namespace nimbrel {

// The desktop's do-not-disturb, from the first of its two standard places that has it: the notification
// server's "Inhibited" property on the session bus, followed as the server comes and goes; else the
// desktop's own setting, GIO's "show-banners" of "org.gnome.desktop.notifications" (banners off: do not
// disturb), opened only once the server is found without the property and followed through GIO. Where
// neither has it there is no value. No permission is needed. Main thread only.
class DesktopFocusStatusClient final : public FocusStatusClient {
public:
    // `openBannerSetting` opens the desktop's setting with its change handler, or gives none.
    using BannerSettingOpener = std::function<std::unique_ptr<GSettingsBooleanKey>(std::function<void()> changed)>;

    explicit DesktopFocusStatusClient(QDBusConnection sessionBus,
                                      BannerSettingOpener openBannerSetting = openShowBanners);

    static std::unique_ptr<GSettingsBooleanKey> openShowBanners(std::function<void()> changed);

    Authorization authorization() const override { return Authorization::authorized; }
    std::optional<bool> isFocused() const override;
    void requestAuthorization(std::function<void()> answered) override;
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> handler) override;

    // Where the value comes from, for the diagnostics report: "notification server", "desktop setting" or
    // "unavailable".
    std::string backendName() const;

private:
    void openBannerSettingIfNeeded();

    DBusFocusStatusClient server_;
    BannerSettingOpener openBannerSetting_;
    bool bannerSettingOpened_ = false;
    std::unique_ptr<GSettingsBooleanKey> showBanners_;
    ObserverList<void()> observers_;
    Subscription serverObservation_;
};

}  // namespace nimbrel
