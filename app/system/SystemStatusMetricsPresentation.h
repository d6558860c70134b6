#pragma once

#include <optional>

#include <QString>

#include "app/sources/SystemStatusHub.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// What one status tile of the System page shows.
struct SystemMetricContent {
    QString value;
    std::optional<QString> detail;
    QString symbol;
    RGBAColor tint;

    bool operator==(const SystemMetricContent&) const = default;
};

// The network availability line under the Wi-Fi row: its glyph, its text and its full wording (the
// tooltip and the value read out).
struct SystemNetworkAvailability {
    QString symbol;
    QString text;
    QString label;

    bool operator==(const SystemNetworkAvailability&) const = default;
};

// The System page's status texts: the network line, the Power and Focus tiles. Words are looked up in
// the localization tables; numbers and separators are not.
namespace SystemStatusMetricsPresentation {

// The short word of a source phase: "Off", "…", "Active", "No access" or "Unavailable".
QString stripPhaseLabel(SystemSourcePhase phase);
QString interfaceLabel(ConnectivityContent::InterfaceClass interface);
SystemNetworkAvailability networkAvailability(const SystemStatusHub::ConnectivitySnapshot& connectivity);

// The battery percentage ("20%"), else "Power adapter" or "Battery".
QString powerLabel(const SystemPowerStatus& status);
QString powerSymbol(const std::optional<SystemPowerStatus>& status);
SystemMetricContent powerMetric(const SystemStatusHub::PowerSnapshot& power);
SystemMetricContent focusMetric(const SystemStatusHub::FocusSnapshot& focus);

// A battery at this percentage or below, off the adapter, is shown in the error tint.
inline constexpr int lowBatteryPercent = 20;

}  // namespace SystemStatusMetricsPresentation
}  // namespace nimbrel
