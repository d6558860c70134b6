/*
 * Builds both JSON documents from one Focus state, so that the identifier asserted in the first is
 * also the key of the mode's configuration in the second.
 */
#include "platform/simulated/SimulatedFocusDocuments.h"

#include <nlohmann/json.hpp>

namespace nimbrel::SimulatedFocusDocuments {

using Store = SimulatedFocusState::Store;

std::optional<std::string> assertions(const SimulatedFocusState& focus) {
    switch (focus.store) {
    case Store::absent:
        return std::nullopt;
    case Store::damaged:
        // The array and object stay open, so a JSON parser rejects the text. Only this document is
        // damaged; configurations() still gives valid JSON.
        return "{\"data\": [";
    case Store::present:
        break;
    }
    nlohmann::json records = nlohmann::json::array();
    if (focus.mode) {
        // The extra braces make an array around the record: mode "a" gives
        // {"storeAssertionRecords": [{"assertionDetails": {"assertionDetailsModeIdentifier":
        // "a"}}]}.
        records.push_back(
            {{"storeAssertionRecords", {{{"assertionDetails", {{"assertionDetailsModeIdentifier", *focus.mode}}}}}}});
    }
    return nlohmann::json{{"data", records}}.dump(2);
}

std::optional<std::string> configurations(const SimulatedFocusState& focus) {
    if (focus.store == Store::absent) {
        return std::nullopt;
    }
    // Starts as an empty object because a default json value would be written as null when no mode
    // is on.
    nlohmann::json modes = nlohmann::json::object();
    if (focus.mode) {
        nlohmann::json mode{{"modeIdentifier", *focus.mode}};
        if (focus.modeName) {
            mode["name"] = *focus.modeName;
        }
        if (focus.modeSymbol) {
            mode["symbolImageName"] = *focus.modeSymbol;
        }
        modes[*focus.mode] = {{"mode", mode}};
    }
    return nlohmann::json{{"data", {{{"modeConfigurations", modes}}}}}.dump(2);
}

}  // namespace nimbrel::SimulatedFocusDocuments
