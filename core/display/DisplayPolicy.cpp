/*
 * Translates a DisplayPolicy to and from a JSON object keyed by case name. Both directions share
 * one table for the kinds without a value; the fixed kind is handled apart because it carries a
 * text. Reading assigns the policy only after its checks, so a rejected document leaves it
 * unchanged.
 */
#include "core/display/DisplayPolicy.h"

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace nimbrel {

namespace {

constexpr std::string_view fixedCase = "fixed";
constexpr std::string_view fixedValueKey = "_0";
constexpr const char* keyCountMessage = "Invalid number of keys found, expected one.";

// Built once and kept until the program ends, so from_json() may hold a pointer to an entry after
// its loop.
const std::array<std::pair<std::string_view, DisplayPolicy>, 4>& valuelessCases() {
    static const std::array<std::pair<std::string_view, DisplayPolicy>, 4> cases{{
        {"builtIn", DisplayPolicy::builtIn()},
        {"primary", DisplayPolicy::primary()},
        {"underPointer", DisplayPolicy::underPointer()},
        {"allDisplays", DisplayPolicy::allDisplays()},
    }};
    return cases;
}

[[noreturn]] void fail(const std::string& message, const nlohmann::json& json) {
    throw nlohmann::json::type_error::create(302, message, &json);
}

}  // namespace

void to_json(nlohmann::json& json, const DisplayPolicy& policy) {
    if (policy.kind() == DisplayPolicy::Kind::fixed) {
        json = {{fixedCase, {{fixedValueKey, policy.displayUUID()}}}};
        return;
    }
    for (const auto& [name, value] : valuelessCases()) {
        // Equality also compares the UUID text, which is empty on both sides for these kinds.
        if (value == policy) {
            json = {{name, nlohmann::json::object()}};
            return;
        }
    }
}

void from_json(const nlohmann::json& json, DisplayPolicy& policy) {
    if (!json.is_object()) {
        fail("a display policy is an object", json);
    }
    const auto fixedEntry = json.find(fixedCase);
    // Counts known case names only: {"primary":{},"other":1} gives 1 and passes,
    // {"primary":{},"fixed":{}} gives 2 and fails, and {} gives 0 and fails.
    int caseCount = fixedEntry != json.end() ? 1 : 0;
    const DisplayPolicy* valueless = nullptr;
    const nlohmann::json* caseValue = fixedEntry != json.end() ? &*fixedEntry : nullptr;
    for (const auto& [name, value] : valuelessCases()) {
        if (const auto entry = json.find(name); entry != json.end()) {
            ++caseCount;
            valueless = &value;
            caseValue = &*entry;
        }
    }
    if (caseCount != 1) {
        fail(keyCountMessage, json);
    }
    if (!caseValue->is_object()) {
        fail("a display policy's case value is an object", *caseValue);
    }
    // With exactly one case found, null here means it was the fixed one. For the other kinds the
    // contents of the value object are ignored.
    if (valueless != nullptr) {
        policy = *valueless;
        return;
    }
    const auto uuid = caseValue->find(fixedValueKey);
    if (uuid == caseValue->end() || !uuid->is_string()) {
        fail("a fixed display policy holds its display UUID text under \"_0\"", *caseValue);
    }
    policy = DisplayPolicy::fixed(uuid->get<std::string>());
}

}  // namespace nimbrel
