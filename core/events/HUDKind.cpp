/*
 * Turns event kinds into raw text and back, and uses that text as their JSON form. The switch in
 * rawValue is where the texts are spelled out, while lookup and JSON reading hand allHUDKinds to
 * shared helpers, so a new kind needs an entry in both.
 */
#include "core/events/HUDKind.h"

#include "core/events/RawValueCoding.h"

namespace nimbrel {

std::string_view rawValue(HUDKind kind) {
    switch (kind) {
    case HUDKind::volume:
        return "volume";
    case HUDKind::power:
        return "power";
    case HUDKind::connectivity:
        return "connectivity";
    case HUDKind::timer:
        return "timer";
    case HUDKind::reminder:
        return "reminder";
    case HUDKind::calendar:
        return "calendar";
    case HUDKind::media:
        return "media";
    case HUDKind::tasks:
        return "tasks";
    case HUDKind::focus:
        return "focus";
    case HUDKind::audioActivity:
        return "audioActivity";
    case HUDKind::appMessage:
        return "appMessage";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer.
    return {};
}

std::optional<HUDKind> hudKindFromRawValue(std::string_view text) {
    return caseWithRawValue(allHUDKinds, text);
}

void to_json(nlohmann::json& json, const HUDKind& kind) {
    rawValueToJson(json, kind);
}

void from_json(const nlohmann::json& json, HUDKind& kind) {
    kind = rawValueFromJson(json, allHUDKinds, "HUDKind");
}

}  // namespace nimbrel
