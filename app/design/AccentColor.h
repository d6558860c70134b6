#pragma once

#include "app/design/DesignTokens.h"
#include "core/appearance/RGBAColor.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

// The colour of the user's accent choice, with the system's accent for the system choice.
constexpr RGBAColor accentColor(AccentChoice choice, const RGBAColor& systemControlAccent) {
    switch (choice) {
    case AccentChoice::system:
        return systemControlAccent;
    case AccentChoice::teal:
        return DesignTokens::systemTeal;
    case AccentChoice::amber:
        return DesignTokens::systemOrange;
    case AccentChoice::graphite:
        return RGBAColor::white(0.85);
    }
    return systemControlAccent;
}

}  // namespace nimbrel
