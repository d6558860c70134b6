#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// Which displays host an island: the user's choice in the displays settings.
class DisplayPolicy {
public:
    enum class Kind { builtIn, primary, underPointer, allDisplays, fixed };

    // The computer's built-in display, the default choice.
    DisplayPolicy() = default;

    static DisplayPolicy builtIn() { return DisplayPolicy(Kind::builtIn, {}); }
    static DisplayPolicy primary() { return DisplayPolicy(Kind::primary, {}); }
    static DisplayPolicy underPointer() { return DisplayPolicy(Kind::underPointer, {}); }
    static DisplayPolicy allDisplays() { return DisplayPolicy(Kind::allDisplays, {}); }
    // One particular display, identified by its display UUID text.
    static DisplayPolicy fixed(std::string displayUUID) { return DisplayPolicy(Kind::fixed, std::move(displayUUID)); }

    Kind kind() const { return kind_; }
    // The UUID text of a fixed policy; empty for every other kind.
    const std::string& displayUUID() const { return displayUUID_; }

    bool operator==(const DisplayPolicy&) const = default;

private:
    DisplayPolicy(Kind kind, std::string displayUUID) : kind_(kind), displayUUID_(std::move(displayUUID)) {}

    Kind kind_ = Kind::builtIn;
    std::string displayUUID_;
};

// JSON form: an object with one key, the case name, whose value is an object: {"primary":{}}, and
// {"fixed":{"_0":"<uuid>"}} for a fixed display.
void to_json(nlohmann::json& json, const DisplayPolicy& policy);
// Keys that are not case names are ignored. Throws nlohmann::json::type_error unless exactly one case
// name is present ("Invalid number of keys found, expected one."), its value is an object, and a fixed
// case holds a text under "_0".
void from_json(const nlohmann::json& json, DisplayPolicy& policy);

}  // namespace nimbrel
