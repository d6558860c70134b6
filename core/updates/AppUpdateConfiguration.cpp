/*
 * Accepts or refuses the update settings as a whole. from checks the feed address, the public key
 * and the flags in turn, and the first that breaks its rule ends with no configuration. Only the
 * feed address is carried into the result.
 */
#include "core/updates/AppUpdateConfiguration.h"

#include "core/updates/Base64Text.h"
#include "core/updates/URLComponents.h"
#include "core/updates/UpdateServiceHost.h"

namespace nimbrel {

namespace {

constexpr std::string_view feedPath = "/nimbrel/appcast.xml";
constexpr std::size_t publicKeyBytes = 32;

// The pointer leads into `info`, so it holds only while `info` lives unchanged. Null means the key
// is missing.
const nlohmann::json* valueAt(const nlohmann::json& info, std::string_view key) {
    const auto found = info.find(key);
    return found == info.end() ? nullptr : &*found;
}

std::optional<std::string> textAt(const nlohmann::json& info, std::string_view key) {
    const nlohmann::json* value = valueAt(info, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// A missing key fails whichever value is required, so a setting that must be off has to be present
// as false. A number or the text "false" fails too.
bool flagIs(const nlohmann::json& info, std::string_view key, bool required) {
    const nlohmann::json* value = valueAt(info, key);
    return value != nullptr && value->is_boolean() && value->get<bool>() == required;
}

// The feed's address when the text names exactly the release service's feed, as written.
std::optional<std::string> feedAddress(const std::string& text) {
    const std::optional<URLComponents> components = URLComponents::parse(text);
    if (!components || components->scheme != "https" || components->host != updateServiceHost ||
        components->path != feedPath)
        return std::nullopt;
    if (components->user || components->password || components->port || components->query || components->fragment)
        return std::nullopt;
    // Built from the constants that the parts were just compared with, not copied from the text.
    return "https://" + std::string(updateServiceHost) + std::string(feedPath);
}

}  // namespace

std::optional<AppUpdateConfiguration> AppUpdateConfiguration::from(const nlohmann::json& info) {
    // The lookups by key below rely on `info` being an object.
    if (!info.is_object() || info.empty()) return std::nullopt;
    const std::optional<std::string> feedText = textAt(info, feedURLKey);
    if (!feedText) return std::nullopt;
    std::optional<std::string> feed = feedAddress(*feedText);
    if (!feed) return std::nullopt;
    const std::optional<std::string> publicKey = textAt(info, publicKeyKey);
    // Only the decoded length is compared here; 32 bytes take 44 characters of padded base64.
    if (!publicKey || base64DecodedSize(*publicKey) != publicKeyBytes) return std::nullopt;
    const bool flagsHold = flagIs(info, verifyBeforeExtractionKey, true) && flagIs(info, requireSignedFeedKey, true) &&
                           flagIs(info, automaticChecksKey, false) && flagIs(info, automaticallyUpdateKey, false) &&
                           flagIs(info, allowsAutomaticUpdatesKey, false) && flagIs(info, systemProfilingKey, false);
    if (!flagsHold) return std::nullopt;
    return AppUpdateConfiguration{std::move(*feed)};
}

}  // namespace nimbrel
