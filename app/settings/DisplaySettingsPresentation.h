#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/display/DisplayPolicy.h"
#include "core/display/DisplaySnapshot.h"

namespace nimbrel {

// One fixed-display item of the Displays page's picker ("Only: %@" filled with `name`).
struct FixedDisplaySettingsChoice {
    std::string uuid;
    std::string name;
    bool isConnected = true;

    bool operator==(const FixedDisplaySettingsChoice&) const = default;
};

// One row of the hidden-application list.
struct HiddenApplicationPresentation {
    // As stored; the row's identity.
    std::string applicationID;
    std::string name;
    // The desktop's icon (theme name or path); absent when the application is not installed.
    std::optional<std::string> icon;

    bool operator==(const HiddenApplicationPresentation&) const = default;
};

// What the Displays page shows, apart from its widgets. Texts are English keys of the string table
// except display sizes and application names. Pure; any thread.
namespace DisplaySettingsPresentation {

inline constexpr const char* builtInName = "Built-in display";
inline constexpr const char* disconnectedName = "Disconnected";
inline constexpr const char* notInstalledName = "Not installed";

// "Built-in display" (a key) for the built-in panel, else the frame's size in whole points: "800×600".
std::string displayName(const DisplaySnapshot& display);
// One item per display with a UUID, in order; a saved fixed display that is not among them is added
// at the end, disconnected. `localizedBuiltIn` and `localizedDisconnected` fill the names.
std::vector<FixedDisplaySettingsChoice> fixedChoices(const std::vector<DisplaySnapshot>& displays,
                                                     const DisplayPolicy& policy,
                                                     const std::string& localizedBuiltIn = builtInName,
                                                     const std::string& localizedDisconnected = disconnectedName);
// The fallback caption shows while the overlay used a substitute display or the saved fixed display is
// not connected.
bool showsFallbackCaption(bool usedSubstituteDisplay, const std::vector<FixedDisplaySettingsChoice>& choices);
// The displays that get a switch under "Per display": those with a UUID, in order.
std::vector<DisplaySnapshot> switchableDisplays(const std::vector<DisplaySnapshot>& displays);

// The stored identifiers as rows: each looked up (none: `localizedNotInstalled`, no icon), ordered by
// name as people sort (case-insensitive, numbers by value), equal names by identifier.
using ApplicationLookup = std::function<std::optional<HiddenApplicationPresentation>(const std::string& identifier)>;
std::vector<HiddenApplicationPresentation> hiddenApplications(const std::set<std::string>& identifiers,
                                                              const ApplicationLookup& lookup,
                                                              const std::string& localizedNotInstalled);

// The installed applications the "Add applications…" chooser offers: those not hidden already (stored
// identifiers are in the settings' normal form, so each is compared in that form), ordered as the
// hidden list is, equal names by identifier.
std::vector<HiddenApplicationPresentation> applicationChoices(std::vector<HiddenApplicationPresentation> installed,
                                                              const std::set<std::string>& hidden);

}  // namespace DisplaySettingsPresentation
}  // namespace nimbrel
