#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// What an event is about; keys the per-kind cooldowns, suppression and peek times.
enum class HUDKind {
    volume,
    power,
    connectivity,
    timer,
    reminder,
    calendar,
    media,
    tasks,
    focus,
    audioActivity,
    appMessage,
};

inline constexpr std::array<HUDKind, 11> allHUDKinds{
    HUDKind::volume,   HUDKind::power,         HUDKind::connectivity, HUDKind::timer,
    HUDKind::reminder, HUDKind::calendar,      HUDKind::media,        HUDKind::tasks,
    HUDKind::focus,    HUDKind::audioActivity, HUDKind::appMessage,
};

// The raw text, equal to the case name.
std::string_view rawValue(HUDKind kind);
// Exactly one of the eleven raw texts, letter case mattering; nothing otherwise.
std::optional<HUDKind> hudKindFromRawValue(std::string_view text);

// JSON form: a string holding the raw text.
void to_json(nlohmann::json& json, const HUDKind& kind);
void from_json(const nlohmann::json& json, HUDKind& kind);

}  // namespace nimbrel
