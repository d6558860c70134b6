#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/display/DisplaySnapshot.h"
#include "platform/screens/DisplayNotchClient.h"
#include "platform/screens/ScreenSpace.h"

class QScreen;

namespace nimbrel {

// The screens as the island's geometry sees them. Main thread only.
class DisplayTopology {
public:
    // One snapshot per screen Qt knows, the primary screen first and marked primary, the others in Qt's
    // order; each with the camera housing `notches` gives it by name or place. No screens, no snapshots.
    static std::vector<DisplaySnapshot> snapshots(const DisplayNotchClient& notches);
    // One screen, without a housing.
    static DisplaySnapshot snapshot(const QScreen& screen, bool isPrimary, const ScreenSpace& space);

    // A display's identity that survives reconnection and restarts: the monitor's own identity
    // ("edid:" manufacturer, model and serial number) where the server reports a serial number, else its
    // connector ("output:" and the output's name); nothing when the screen has neither.
    static std::optional<std::string> displayUUID(const std::string& name, const std::string& manufacturer,
                                                  const std::string& model, const std::string& serialNumber);
    // Whether the connector is a laptop's own panel: an eDP, LVDS or DSI output.
    static bool isBuiltIn(const std::string& connectorName);
};

}  // namespace nimbrel
