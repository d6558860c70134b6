#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nimbrel {

// A folder of string tables. Each table is "<name>.json" in the folder: one JSON object whose members
// map an English text (the key) to its text in the folder's language.
class LocalizationBundle {
public:
    // The development language: a lookup in the resource folder itself reads its tables from here.
    static constexpr std::string_view developmentLanguage = "en";
    static constexpr std::string_view tableName = "strings";

    // Chooses among the language folders of `resourceRoot`, each named by its bare language code ("de"):
    // the folder of the first preferred language's bare code (region and script dropped, "en" when there
    // is none), or, when that code is not a language folder's name or the folder does not exist or cannot
    // be read, the resource folder itself.
    static LocalizationBundle choose(const std::filesystem::path& resourceRoot,
                                     const std::vector<std::string>& preferredLanguages);
    // The bare language code of the first preferred language: "_" read as "-", the first non-empty
    // piece before a "-", "en" when there is none.
    static std::string languageCode(const std::vector<std::string>& preferredLanguages);
    // Whether `name` can name a language folder: one to eight ASCII letters, so no path leaves the
    // resource folder.
    static bool isLanguageFolderName(std::string_view name);

    // The chosen folder: a language folder, or the resource folder itself.
    const std::filesystem::path& directory() const { return directory_; }
    // The text of `key` in the table "strings", or the key itself when the table lacks it.
    std::string localizedString(std::string_view key) const;

private:
    LocalizationBundle(std::filesystem::path directory, const std::filesystem::path& tableDirectory);

    std::filesystem::path directory_;
    std::unordered_map<std::string, std::string> table_;
};

}  // namespace nimbrel
