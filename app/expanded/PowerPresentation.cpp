/*
 * Turns a power event and the battery preferences into the texts, tint and bar level of the power
 * row. The tint and state label come from the event alone; the preferences only set the flags that
 * show or hide texts. Both texts are filled in even when hidden, because the accessibility value
 * is built from them.
 */
#include "app/expanded/PowerPresentation.h"

#include <algorithm>

#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel::PowerPresentation {
namespace {

using ChangeKind = PowerContent::ChangeKind;

RGBAColor tint(const PowerContent& content) {
    // Tested first, so a low battery event keeps the error tint even while charging.
    if (content.changeKind == ChangeKind::lowBattery) return DesignTokens::tintError;
    return content.isCharging ? DesignTokens::tintCharge : DesignTokens::textPrimary;
}

QString stateLabel(const PowerContent& content) {
    switch (content.changeKind) {
    case ChangeKind::lowBattery:
        return NimbrelLocalization::text("Low battery");
    case ChangeKind::fullyCharged:
        return NimbrelLocalization::text("Fully charged");
    case ChangeKind::lowPowerModeChanged:
        return NimbrelLocalization::text(content.isLowPowerModeOn ? "Power saver on" : "Power saver off");
    // These two kinds have no text of their own; the label is taken from the present state below,
    // where charging goes before the power source.
    case ChangeKind::sourceChanged:
    case ChangeKind::chargingStateChanged:
        break;
    }
    if (content.isCharging) return NimbrelLocalization::text("Charging");
    return NimbrelLocalization::text(content.isOnACPower ? "On power adapter" : "On battery");
}

}  // namespace

PowerRowPresentation row(const PowerContent& content, const std::optional<BatteryNotificationSettings>& battery) {
    const bool percent = content.batteryPercent.has_value();
    // A reading of 130 becomes 100 and a bar level of 1.0. The 0 for a missing percentage is never
    // shown, as both uses below test percent.
    const int shownPercent = std::clamp(content.batteryPercent.value_or(0), 0, 100);
    // Hides a real percentage only: without one the primary label names the power source and stays
    // visible.
    const bool hidePercentage = battery && battery->hidePercentage;
    const bool hideLabel = battery && battery->hideLabel;
    PowerRowPresentation row{
        .tint = tint(content),
        .primaryLabel = percent ? QString::number(shownPercent) + u'%'
                                : NimbrelLocalization::text(content.isOnACPower ? "Power adapter" : "Battery"),
        .stateLabel = stateLabel(content),
        .showsPrimary = !(percent && hidePercentage),
        .showsState = !hideLabel,
        .showsTexts = !(percent && hidePercentage && hideLabel),
    };
    if (percent) row.barLevel = shownPercent / 100.0;
    row.accessibilityValue = row.primaryLabel + QStringLiteral(", ") + row.stateLabel;
    return row;
}

}  // namespace nimbrel::PowerPresentation
