#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include "core/concurrency/ObserverList.h"
#include "platform/appearance/SystemAppearanceClient.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/dbus/DBusReadRetry.h"
#include "platform/gio/GSettingsBooleanKey.h"

namespace nimbrel {

// The desktop's display options as the desktop says them, followed as they change:
// - through the desktop portal's Settings ("org.freedesktop.portal.Settings" of
//   "org.freedesktop.portal.Desktop"), read whole once the session bus is settled (when this is made, on
//   a bus settled already) and whenever the portal (re)appears
//   (a read that fails, or has no answer within 2 s, tried again while the portal's name has an owner,
//   DBusReadRetry, and a late answer still taken), and followed through its SettingChanged signal:
//   "enable-animations" of "org.gnome.desktop.interface" (off: Reduce Motion), "contrast" of
//   "org.freedesktop.appearance" (1: higher) and "high-contrast" of "org.gnome.desktop.a11y.interface"
//   (either: Increase Contrast), and "accent-color" of "org.freedesktop.appearance" for the accent where
//   the portal offers it;
// - for each option the portal does not give (no portal answers, or it has no such key), through GIO's
//   settings of the same keys where the desktop installed their schemas, opened only once needed;
// - else the defaults: every option off, the default blue accent.
// Reduce Transparency and Differentiate Without Color have no standard desktop setting: always off.
// The observers hear of each change of the display options or the accent. Main thread only.
class DesktopSystemAppearance final : public QObject, public SystemAppearanceClient {
    Q_OBJECT

public:
    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";
    static constexpr RGBAColor defaultAccent = RGBAColor::bytes(10, 132, 255);

    // Opens one boolean key of GIO's settings, with its change handler, or gives none.
    using SettingOpener = std::function<std::unique_ptr<GSettingsBooleanKey>(const char* schema, const char* key,
                                                                             std::function<void()> changed)>;

    explicit DesktopSystemAppearance(std::shared_ptr<DesktopBus> sessionBus,
                                     SettingOpener openSetting = &GSettingsBooleanKey::open);
    ~DesktopSystemAppearance() override;

    AccessibilityDisplayOptions accessibilityDisplayOptions() const override;
    RGBAColor controlAccentColor() const override;
    // None: a Linux desktop has no version that releases and looks are judged by.
    std::optional<OperatingSystemVersion> operatingSystemVersion() const override { return std::nullopt; }
    [[nodiscard]] Subscription addDisplayOptionsObserver(std::function<void()> handler) override;

    // Where the options come from, for the diagnostics report: "desktop portal", "desktop settings" or
    // "defaults".
    std::string backendName() const;

private Q_SLOTS:
    void settingChanged(const QDBusMessage& message);

private:
    // What the portal said of each option; absent where it said nothing.
    struct PortalValues {
        std::optional<bool> animations;
        std::optional<bool> highContrast;
        std::optional<std::uint32_t> contrast;
        std::optional<RGBAColor> accent;
    };

    void readPortal();
    void take(const QString& group, const QString& key, const QVariant& value);
    void portalAnswered(bool answered);
    void openSettingsIfNeeded();
    void tellIfChanged();

    std::shared_ptr<DesktopBus> bus_;
    SettingOpener openSetting_;
    DBusNameOwnerWatch portalOwner_;
    PortalValues portal_;
    bool portalAnswered_ = false;
    bool settingsOpened_ = false;
    std::unique_ptr<GSettingsBooleanKey> animationsSetting_;
    std::unique_ptr<GSettingsBooleanKey> highContrastSetting_;
    AccessibilityDisplayOptions told_;
    RGBAColor toldAccent_ = defaultAccent;
    ObserverList<void()> observers_;
    DBusReadRetry portalRead_;
    Subscription portalOwnerChanges_;
    Subscription settled_;
};

}  // namespace nimbrel
