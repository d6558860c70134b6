/*
 * Ties each Focus kind to its raw text and carries kinds to and from JSON through shared helpers.
 * The switch in rawValue holds the texts, while the way back from text or JSON is given
 * allFocusKinds, so a new kind needs an entry in both.
 */
#include "core/events/FocusContent.h"

#include "core/events/RawValueCoding.h"
#include "core/text/CanonicalText.h"

namespace nimbrel {

bool FocusContent::operator==(const FocusContent& other) const {
    return kind == other.kind && canonicallyEqual(name, other.name) && canonicallyEqual(symbolName, other.symbolName) &&
           isActive == other.isActive;
}

std::string_view rawValue(FocusContent::Kind kind) {
    using Kind = FocusContent::Kind;
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // without a text.
    switch (kind) {
    case Kind::doNotDisturb:
        return "doNotDisturb";
    case Kind::sleep:
        return "sleep";
    case Kind::work:
        return "work";
    case Kind::personal:
        return "personal";
    case Kind::driving:
        return "driving";
    case Kind::fitness:
        return "fitness";
    case Kind::mindfulness:
        return "mindfulness";
    case Kind::gaming:
        return "gaming";
    case Kind::reading:
        return "reading";
    case Kind::reduceInterruptions:
        return "reduceInterruptions";
    case Kind::custom:
        return "custom";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast; the result is
    // then an empty view.
    return {};
}

std::optional<FocusContent::Kind> focusKindFromRawValue(std::string_view text) {
    return caseWithRawValue(allFocusKinds, text);
}

void to_json(nlohmann::json& json, const FocusContent::Kind& kind) {
    rawValueToJson(json, kind);
}

void from_json(const nlohmann::json& json, FocusContent::Kind& kind) {
    kind = rawValueFromJson(json, allFocusKinds, "FocusContent.Kind");
}

}  // namespace nimbrel
