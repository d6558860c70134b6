#pragma once

#include <optional>
#include <string_view>

#include "app/shell/DiagnosticsExporterInput.h"

namespace nimbrel {

// What the autostart row shows for the autostart entry's state, decided apart from its widgets. Texts are
// the English keys, looked up when shown.
struct LaunchAtLoginRowPresentation {
    enum class BadgeColor { green, secondary, orange };

    std::string_view badge;
    BadgeColor badgeColor = BadgeColor::secondary;
    bool switchEnabled = true;
    // The note under the row: why the switch is greyed out, or that the desktop waits for approval.
    std::optional<std::string_view> note;

    static LaunchAtLoginRowPresentation of(AutostartState state);
};

}  // namespace nimbrel
