/*
 * Picks a language folder and loads its string table once, so later lookups touch only memory.
 * choose reduces the first preferred language to a bare code, checks that it can name a folder and
 * that the folder opens, and otherwise falls back to the resource folder with the English table.
 * Later preferences are not tried. A missing folder, table or key leads to a fallback, not to an
 * error for the caller.
 */
#include "app/design/LocalizationBundle.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace nimbrel {
namespace {

bool isReadableDirectory(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return false;
    // Opening the folder is the real test, since one without read permission still counts as a
    // directory.
    std::filesystem::directory_iterator entries(path, error);
    return !error;
}

// The table's members that are texts; a missing or malformed table is empty, so every key shows as itself.
std::unordered_map<std::string, std::string> loadTable(const std::filesystem::path& file) {
    std::unordered_map<std::string, std::string> table;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return table;
    // The false turns parse exceptions off; malformed input gives a discarded value, which is not
    // an object.
    const nlohmann::json document = nlohmann::json::parse(stream, nullptr, false);
    if (!document.is_object()) return table;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) table.emplace(key, value.get<std::string>());
    }
    return table;
}

}  // namespace

std::string LocalizationBundle::languageCode(const std::vector<std::string>& preferredLanguages) {
    std::string language = preferredLanguages.empty() ? std::string(developmentLanguage) : preferredLanguages.front();
    std::replace(language.begin(), language.end(), '_', '-');
    // "_zh_Hans" has become "-zh-Hans" here: start is 1, end is 3 and the result is "zh". An empty
    // text or one made only of dashes gives the development language.
    const auto start = language.find_first_not_of('-');
    if (start == std::string::npos) return std::string(developmentLanguage);
    const auto end = language.find('-', start);
    return language.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool LocalizationBundle::isLanguageFolderName(std::string_view name) {
    return !name.empty() && name.size() <= 8 &&
           std::ranges::all_of(name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

LocalizationBundle LocalizationBundle::choose(const std::filesystem::path& resourceRoot,
                                              const std::vector<std::string>& preferredLanguages) {
    const std::string code = languageCode(preferredLanguages);
    if (isLanguageFolderName(code)) {
        const std::filesystem::path languageFolder = resourceRoot / code;
        if (isReadableDirectory(languageFolder)) return LocalizationBundle(languageFolder, languageFolder);
    }
    // Here the two paths differ: directory() reports the resource folder while the table comes
    // from its "en" folder.
    return LocalizationBundle(resourceRoot, resourceRoot / developmentLanguage);
}

LocalizationBundle::LocalizationBundle(std::filesystem::path directory, const std::filesystem::path& tableDirectory)
    : directory_(std::move(directory)), table_(loadTable(tableDirectory / (std::string(tableName) + ".json"))) {}

std::string LocalizationBundle::localizedString(std::string_view key) const {
    const auto found = table_.find(std::string(key));
    return found == table_.end() ? std::string(key) : found->second;
}

}  // namespace nimbrel
