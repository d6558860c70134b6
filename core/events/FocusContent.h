#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// A Focus mode and whether it is on.
struct FocusContent {
    enum class Kind {
        doNotDisturb,
        sleep,
        work,
        personal,
        driving,
        fitness,
        mindfulness,
        gaming,
        reading,
        reduceInterruptions,
        custom,
    };

    Kind kind = Kind::custom;
    // The mode's display name.
    std::string name{};
    // The system symbol name of the mode.
    std::string symbolName{};
    bool isActive = false;

    bool operator==(const FocusContent& other) const;
};

inline constexpr std::array<FocusContent::Kind, 11> allFocusKinds{
    FocusContent::Kind::doNotDisturb, FocusContent::Kind::sleep,
    FocusContent::Kind::work,         FocusContent::Kind::personal,
    FocusContent::Kind::driving,      FocusContent::Kind::fitness,
    FocusContent::Kind::mindfulness,  FocusContent::Kind::gaming,
    FocusContent::Kind::reading,      FocusContent::Kind::reduceInterruptions,
    FocusContent::Kind::custom,
};

// The raw text, equal to the case name.
std::string_view rawValue(FocusContent::Kind kind);
// Exactly one of the raw texts, letter case mattering; nothing otherwise.
std::optional<FocusContent::Kind> focusKindFromRawValue(std::string_view text);

// JSON form: a string holding the raw text.
void to_json(nlohmann::json& json, const FocusContent::Kind& kind);
void from_json(const nlohmann::json& json, FocusContent::Kind& kind);

}  // namespace nimbrel
