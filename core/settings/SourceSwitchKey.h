#pragma once

#include <string>
#include <tuple>
#include <type_traits>

#include "core/settings/SourceSettings.h"

namespace nimbrel {

// The stored key of one of the sources section's switches ("calendarEnabled"). The Sources page names
// the switch's control after it, so that the settings window can be opened at that switch.
inline std::string sourceSwitchKey(bool SourceSettings::*field) {
    std::string key;
    std::apply(
        [&](const auto&... member) {
            const auto match = [&](const auto& candidate) {
                if constexpr (std::is_same_v<decltype(candidate.field), bool SourceSettings::*>) {
                    if (candidate.field == field) key = candidate.key;
                }
            };
            (match(member), ...);
        },
        SourceSettings::members());
    return key;
}

}  // namespace nimbrel
