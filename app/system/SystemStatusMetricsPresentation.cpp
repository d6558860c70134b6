/*
 * Turns status snapshots of connectivity, power and focus into words, glyph names and tints for
 * the System page, holding no state of its own. Each of the three snapshot functions first checks
 * whether the snapshot carries a value; without one, stripPhaseLabel words the source's phase
 * instead, so a source that is off or still loading has something to show. With a value, the small
 * label and symbol helpers supply the parts and the caller picks the wording and tint.
 */
#include "app/system/SystemStatusMetricsPresentation.h"

#include "app/bluetooth/BluetoothDevicePresentation.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel::SystemStatusMetricsPresentation {

using NimbrelLocalization::text;

// The unavailable and failed phases break out of the switch and share the final return, which a
// value outside the enum would reach too.
QString stripPhaseLabel(SystemSourcePhase phase) {
    switch (phase) {
    case SystemSourcePhase::disabled:
    case SystemSourcePhase::empty:
        return text("Off");
    case SystemSourcePhase::loading:
        return QStringLiteral("…");
    case SystemSourcePhase::ready:
        return text("Active");
    case SystemSourcePhase::needsPermission:
        return text("No access");
    case SystemSourcePhase::unavailable:
    case SystemSourcePhase::failed:
        break;
    }
    return text("Unavailable");
}

QString interfaceLabel(ConnectivityContent::InterfaceClass interface) {
    using Interface = ConnectivityContent::InterfaceClass;
    switch (interface) {
    case Interface::wifi:
        return text("Wi-Fi");
    case Interface::wired:
        return text("Wired");
    case Interface::cellular:
        return text("Cellular");
    case Interface::other:
        return text("Other interface");
    case Interface::none:
        break;
    }
    return text("No interface");
}

SystemNetworkAvailability networkAvailability(const SystemStatusHub::ConnectivitySnapshot& connectivity) {
    using Interface = ConnectivityContent::InterfaceClass;
    // With no reading there is no interface to name, so the phase word fills both the line and its
    // label.
    if (!connectivity.value) {
        const QString label = stripPhaseLabel(connectivity.phase);
        return {QStringLiteral("wifi"), label, label};
    }
    if (!connectivity.value->isOnline) {
        const QString label = text("Unavailable");
        return {QStringLiteral("wifi.slash"), label, label};
    }
    const Interface interface = connectivity.value->interface;
    const QString name = interfaceLabel(interface);
    const QString label = text("Available") + QStringLiteral(" · ") + name;
    // The visible text is the bare interface name while the label adds the availability, as in
    // "Wired" beside "Available · Wired". Interfaces other than wired and cellular fall through to
    // the Wi-Fi glyph.
    if (interface == Interface::wired) return {QStringLiteral("cable.connector"), name, label};
    if (interface == Interface::cellular) return {QStringLiteral("antenna.radiowaves.left.and.right"), name, label};
    return {QStringLiteral("wifi"), name, label};
}

QString powerLabel(const SystemPowerStatus& status) {
    if (status.batteryPercent) return QString::number(*status.batteryPercent) + u'%';
    return text(status.isOnACPower ? "Power adapter" : "Battery");
}

QString powerSymbol(const std::optional<SystemPowerStatus>& status) {
    if (!status) return QStringLiteral("battery.75percent");
    // Charging is tested before the percentage, so a charging battery gets the bolt glyph even
    // when its level is unknown; the last line may then dereference the percentage.
    if (status->isCharging) return QStringLiteral("battery.100percent.bolt");
    if (!status->batteryPercent) return QStringLiteral("powerplug.fill");
    return BluetoothDevicePresentation::batteryGlyph(*status->batteryPercent);
}

SystemMetricContent powerMetric(const SystemStatusHub::PowerSnapshot& power) {
    if (!power.value) {
        return {stripPhaseLabel(power.phase), std::nullopt, powerSymbol(std::nullopt), DesignTokens::textSecondary};
    }
    const SystemPowerStatus& status = *power.value;
    // Charging returns early and so wins over the low-battery tint: 10% while charging is shown in
    // the charge tint.
    if (status.isCharging) {
        return {powerLabel(status), text("Charging"), powerSymbol(status), DesignTokens::tintCharge};
    }
    const bool onBattery = status.hasBattery && !status.isOnACPower;
    // Off the adapter, 20% gives the error tint and 21% the primary one; 15% on the adapter
    // without charging stays primary. An unknown percentage never counts as low.
    const bool low = !status.isOnACPower && status.batteryPercent && *status.batteryPercent <= lowBatteryPercent;
    return {powerLabel(status), text(onBattery ? "On battery" : "On power adapter"), powerSymbol(status),
            low ? DesignTokens::tintError : DesignTokens::textPrimary};
}

SystemMetricContent focusMetric(const SystemStatusHub::FocusSnapshot& focus) {
    if (!focus.value) {
        return {stripPhaseLabel(focus.phase), std::nullopt, QStringLiteral("moon"), DesignTokens::textSecondary};
    }
    return {QString::fromStdString(focus.value->name), text("On"), QString::fromStdString(focus.value->symbolName),
            DesignTokens::tintFocus};
}

}  // namespace nimbrel::SystemStatusMetricsPresentation
