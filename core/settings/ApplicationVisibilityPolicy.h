#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace nimbrel {

// Whether the island hides while a given application is frontmost. Application IDs (desktop entry
// IDs) are compared in a normal form: white space and line breaks trimmed from both ends, then lower-cased (full
// Unicode lower-casing) and composed canonically; an identifier that is empty in that form matches nothing.
struct ApplicationVisibilityPolicy {
    ApplicationVisibilityPolicy() = delete;

    // True when the frontmost identifier is present, not blank, and equals a non-blank member of
    // `hiddenInApplicationIDs`, both in normal form. The set need not be normalised beforehand.
    static bool shouldHideHUD(std::optional<std::string_view> frontmostApplicationID,
                              const std::set<std::string>& hiddenInApplicationIDs);

    // The members in normal form, blank ones left out; members that differ only in letter case or
    // surrounding white space become one.
    static std::set<std::string> normalizedApplicationIDs(const std::set<std::string>& identifiers);

    // One identifier in normal form; empty when it was blank.
    static std::string normalizedApplicationID(std::string_view identifier);
};

}  // namespace nimbrel
