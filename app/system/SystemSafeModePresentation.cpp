/*
 * Picks the words a System page row shows in safe mode, and none outside it.
 */
#include "app/system/SystemSafeModePresentation.h"

namespace nimbrel::SystemSafeModePresentation {

std::optional<std::string_view> pausedLabel(SystemPageRow row, bool safeMode) {
    if (!safeMode) return std::nullopt;
    switch (row) {
    case SystemPageRow::outputPicker:
        return "Output paused";
    case SystemPageRow::volume:
        return "Volume paused";
    case SystemPageRow::network:
        return "Network paused";
    case SystemPageRow::headset:
    case SystemPageRow::wifi:
    case SystemPageRow::power:
    case SystemPageRow::focus:
    case SystemPageRow::timer:
        break;
    }
    // Rows that break out of the switch share the plain word, as would a value outside the
    // enumerators.
    return "Paused";
}

}  // namespace nimbrel::SystemSafeModePresentation
