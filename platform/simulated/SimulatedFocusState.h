#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// The Focus as the simulated person has set it: which mode is on, how its store files look, and
// whether the program may read the public Focus status.
struct SimulatedFocusState {
    // What stands in the store folder.
    enum class Store {
        // The folder with both documents.
        present,
        // No store folder at all.
        absent,
        // The folder with an assertions document that is not JSON.
        damaged,
    };
    // The user's answer to the program's request for the public status.
    enum class Authorization { notDetermined, authorized, denied, restricted };

    // The identifier of the mode that is on, e.g. "org.nimbrel.focus.work"; absent when no Focus is on.
    std::optional<std::string> mode;
    // The name and symbol the user gave the mode, written into its configuration.
    std::optional<std::string> modeName;
    std::optional<std::string> modeSymbol;
    Store store = Store::present;
    Authorization authorization = Authorization::notDetermined;

    bool operator==(const SimulatedFocusState&) const = default;
};

}  // namespace nimbrel
