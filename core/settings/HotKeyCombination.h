#pragma once

#include <cstdint>
#include <tuple>

#include "core/settings/SettingsMember.h"

namespace nimbrel {

// The global key combination that opens and closes the island.
struct HotKeyCombination {
    std::uint32_t keyCode = 0;  // virtual key code of the key
    // The modifier mask (HotKeyModifier's bits: Alt is 0x800). Stored under the key "carbonModifiers",
    // which earlier settings files use.
    std::uint32_t modifiers = 0;

    // Ctrl+Super+Space: a combination the common desktops and window managers leave free (Alt+Space
    // opens their window menu).
    static constexpr HotKeyCombination defaultToggleIsland() { return {49, 0x1100}; }

    bool operator==(const HotKeyCombination&) const = default;

    // Both members must decode: a hot key missing either is no hot key at all.
    static constexpr bool allMembersRequired = true;
    static constexpr auto members() {
        return std::tuple{SettingsMember{"keyCode", &HotKeyCombination::keyCode},
                          SettingsMember{"carbonModifiers", &HotKeyCombination::modifiers}};
    }
};

}  // namespace nimbrel
