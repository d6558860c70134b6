#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nimbrel {

// The accepted settings of the update framework: the address of its signed release feed.
struct AppUpdateConfiguration {
    // The framework's own names for its settings in the program's information dictionary.
    static constexpr std::string_view feedURLKey = "UpdateFeedURL";
    static constexpr std::string_view publicKeyKey = "UpdatePublicEDKey";
    static constexpr std::string_view verifyBeforeExtractionKey = "UpdateVerifiesBeforeExtraction";
    static constexpr std::string_view requireSignedFeedKey = "UpdateRequiresSignedFeed";
    static constexpr std::string_view automaticChecksKey = "UpdateEnablesAutomaticChecks";
    static constexpr std::string_view automaticallyUpdateKey = "UpdateAutomaticallyUpdates";
    static constexpr std::string_view allowsAutomaticUpdatesKey = "UpdateAllowsAutomaticUpdates";
    static constexpr std::string_view systemProfilingKey = "UpdateEnablesSystemProfiling";

    std::string feedURL;

    // The configuration when `info` meets every rule: the feed is "https" (as written) on the release
    // service's host at "/nimbrel/appcast.xml" with no user, password, port, query or fragment; the
    // public key is standard base64 of exactly 32 bytes; the framework verifies before extracting and
    // requires a signed feed; automatic checks, automatic updates and system profiling are all off.
    // A missing or mistyped key breaks its rule. None otherwise.
    static std::optional<AppUpdateConfiguration> from(const nlohmann::json& info);

    bool operator==(const AppUpdateConfiguration&) const = default;
};

}  // namespace nimbrel
