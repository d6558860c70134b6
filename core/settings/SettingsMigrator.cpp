#include "core/settings/SettingsMigrator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/json/UntrustedJSON.h"
#include "core/settings/ApplicationVisibilityPolicy.h"
#include "core/settings/PrettyJSONWriter.h"
#include "core/settings/SettingsLoadError.h"
#include "core/settings/SettingsRecordCoding.h"

namespace nimbrel {

namespace {

// Brings a document of an older version forward. Each rule changes a field of its own.
void migrate(SettingsSchema& document) {
    const std::int64_t version = document.schemaVersion;
    if (version <= 8 && !document.general.hotkey) {
        document.general.hotkey = HotKeyCombination::defaultToggleIsland();
    }
    if (version <= 9 && document.appearance.lockScreenGlassStyle == LockScreenGlassStyle::glass) {
        document.appearance.lockScreenGlassStyle = LockScreenGlassStyle::clear;
        document.appearance.lockScreenGlassFrost = 0.0;
    }
    if (version < 7) {
        document.general.expandOnHover = false;
    }
    if (version < 8 && document.general.idleContent == IdleContent::lastEvent) {
        document.general.idleContent = IdleContent::duo;
    }
}

// Infinities go to the nearer bound like any out-of-range value. A NaN, which no stored document holds
// but an edit might carry, goes to the lower bound, so that the document can still be written.
double clampReal(double value, double lowest, double highest) {
    if (std::isnan(value)) {
        return lowest;
    }
    return std::clamp(value, lowest, highest);
}

double normalizedFrost(double frost, LockScreenGlassStyle style) {
    if (!std::isfinite(frost)) {
        return presetFrost(style);
    }
    if (frost <= 0.0) {
        return 0.0;  // negative zero included
    }
    return std::min(frost, 1.0);
}

}  // namespace

SettingsSchema SettingsMigrator::load(std::string_view bytes) {
    return loadWithStoredVersion(bytes).document;
}

SettingsMigrator::Loaded SettingsMigrator::loadWithStoredVersion(std::string_view bytes) {
    const auto json = parseUntrustedJSON(bytes);
    auto document = json ? decodeSettingsRecord<SettingsSchema>(*json) : std::nullopt;
    if (!document) {
        throw SettingsLoadError();
    }
    const std::int64_t storedVersion = document->schemaVersion;
    migrate(*document);
    return {normalize(std::move(*document)), storedVersion};
}

SettingsSchema SettingsMigrator::normalize(SettingsSchema document) {
    document.schemaVersion = SettingsSchema::currentVersion;

    auto& general = document.general;
    general.peekDurationSeconds = clampReal(general.peekDurationSeconds, 1.0, 10.0);

    auto& appearance = document.appearance;
    appearance.sizeScale = clampReal(appearance.sizeScale, 0.8, 1.6);
    appearance.materialOpacity = clampReal(appearance.materialOpacity, 0.4, 1.0);
    appearance.lockScreenGlassFrost = normalizedFrost(appearance.lockScreenGlassFrost, appearance.lockScreenGlassStyle);

    auto& displays = document.displays;
    displays.hiddenInApplicationIDs =
        ApplicationVisibilityPolicy::normalizedApplicationIDs(displays.hiddenInApplicationIDs);

    // The look-ahead has no range, but one that JSON cannot hold would make every later save fail.
    auto& sources = document.sources;
    if (!std::isfinite(sources.calendarLookaheadHours)) {
        sources.calendarLookaheadHours = SourceSettings{}.calendarLookaheadHours;
    }

    auto& notifications = document.notifications;
    notifications.battery.durationSeconds = clampReal(notifications.battery.durationSeconds, 1.0, 10.0);
    notifications.battery.lowBatteryThresholdPercent =
        std::clamp<std::int64_t>(notifications.battery.lowBatteryThresholdPercent, 5, 50);
    notifications.bluetooth.durationSeconds = clampReal(notifications.bluetooth.durationSeconds, 1.0, 10.0);
    notifications.bluetooth.lowBatteryThresholdPercent =
        std::clamp<std::int64_t>(notifications.bluetooth.lowBatteryThresholdPercent, 5, 50);
    notifications.sound.durationSeconds = clampReal(notifications.sound.durationSeconds, 0.5, 10.0);
    notifications.focus.durationSeconds = clampReal(notifications.focus.durationSeconds, 1.0, 10.0);
    notifications.network.durationSeconds = clampReal(notifications.network.durationSeconds, 1.0, 10.0);
    return document;
}

SettingsSchema SettingsMigrator::reconcile(const SettingsSchema& previous, SettingsSchema next) {
    const auto& before = previous.appearance;
    auto& after = next.appearance;
    // Written as "not equal" so that a NaN on either side counts as a change.
    if (!(after.lockScreenGlassFrost == before.lockScreenGlassFrost)) {
        after.lockScreenGlassStyle = nearestGlassStyle(after.lockScreenGlassFrost);
    } else if (after.lockScreenGlassStyle != before.lockScreenGlassStyle) {
        after.lockScreenGlassFrost = presetFrost(after.lockScreenGlassStyle);
    }
    return next;
}

std::string SettingsMigrator::encode(const SettingsSchema& document) {
    return writePrettyJSON(encodeSettingsRecord(document));
}

}  // namespace nimbrel
