/*
 * Decides which tabs and which section a settings query leads to, whatever bundled language it is
 * typed in. The searchable texts are first multiplied by the string tables; then they and the
 * query go through the same folding, and each word of the query must occur in some text. A tab
 * pools the texts of its keywords with its own names, while a section is found through a single
 * keyword. Both lookups share the bundles that are loaded once, unless the caller passes others.
 */
#include "app/settings/SettingsSearchPolicy.h"

#include <algorithm>
#include <system_error>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "app/design/NimbrelLocalization.h"

namespace nimbrel::SettingsSearchPolicy {

namespace {

// Decomposed, without combining marks, case-folded: two texts that differ only in case and accents
// fold alike.
icu::UnicodeString folded(std::string_view text) {
    // ICU functions return at once when handed a failed status, so it has to start as
    // U_ZERO_ERROR. If normalizing fails, the source is used as it is: case is still ignored, but
    // accents then count.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* const decomposition = icu::Normalizer2::getNFDInstance(status);
    const icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString decomposed = U_SUCCESS(status) ? decomposition->normalize(source, status) : source;
    if (U_FAILURE(status)) {
        decomposed = source;
    }
    icu::UnicodeString result;
    // Steps by code point, so that a surrogate pair stays whole. An é arrives here as e and a
    // combining accent, and only the e is kept.
    for (int32_t index = 0; index < decomposed.length(); index = decomposed.moveIndex32(index, 1)) {
        const UChar32 character = decomposed.char32At(index);
        if (u_charType(character) != U_NON_SPACING_MARK) {
            result.append(character);
        }
    }
    // Full case folding may lengthen a text: ß becomes ss, so "strasse" finds "Straße".
    return result.foldCase();
}

// Cuts the folded query at white space. Runs of it yield no empty words: "  Dark  mode" gives
// "dark" and "mode".
std::vector<icu::UnicodeString> words(std::string_view query) {
    std::vector<icu::UnicodeString> found;
    const icu::UnicodeString text = folded(query);
    icu::UnicodeString word;
    for (int32_t index = 0; index < text.length(); index = text.moveIndex32(index, 1)) {
        const UChar32 character = text.char32At(index);
        if (u_isUWhiteSpace(character)) {
            if (!word.isEmpty()) {
                found.push_back(word);
                word.remove();
            }
        } else {
            word.append(character);
        }
    }
    // The last word has no white space behind it that would have stored it in the loop.
    if (!word.isEmpty()) {
        found.push_back(word);
    }
    return found;
}

// The texts a keyword is found by: its own, its section's heading and its other words.
std::vector<std::string> searchTexts(const SettingsKeyword& keyword) {
    std::vector<std::string> texts{std::string(keyword.text)};
    if (!keyword.section.empty()) texts.emplace_back(keyword.section);
    if (!keyword.synonyms.empty()) texts.emplace_back(keyword.synonyms);
    return texts;
}

}  // namespace

std::vector<LocalizationBundle> bundlesIn(const std::filesystem::path& resourceRoot) {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    // An unreadable root gives an empty list, not an exception. The increment sets the error anew,
    // so a failed check on one entry does not end the walk.
    for (std::filesystem::directory_iterator entry(resourceRoot, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path table = entry->path() / (std::string(LocalizationBundle::tableName) + ".json");
        if (LocalizationBundle::isLanguageFolderName(entry->path().filename().string()) && entry->is_directory(error) &&
            std::filesystem::is_regular_file(table, error)) {
            folders.push_back(entry->path());
        }
    }
    // Directory iteration has no specified order; sorting keeps the bundles in the same order on
    // each run.
    std::sort(folders.begin(), folders.end());
    std::vector<LocalizationBundle> bundles;
    for (const auto& folder : folders) {
        LocalizationBundle bundle = LocalizationBundle::choose(resourceRoot, {folder.filename().string()});
        // A bundle chosen from another directory than the one asked for is dropped, so that no
        // language stands in for another or appears twice.
        if (bundle.directory() == folder) {
            bundles.push_back(std::move(bundle));
        }
    }
    return bundles;
}

const std::vector<LocalizationBundle>& localizationBundles() {
    static const std::vector<LocalizationBundle> bundles = bundlesIn(NimbrelLocalization::resourceRoot());
    return bundles;
}

std::vector<std::string> localizedVariants(const std::vector<std::string>& texts,
                                           const std::vector<LocalizationBundle>& bundles) {
    std::vector<std::string> variants;
    // With 2 bundles and 3 texts: 6 localized entries, then the 3 texts themselves, 9 in all.
    variants.reserve((bundles.size() + 1) * texts.size());
    for (const auto& bundle : bundles) {
        for (const auto& text : texts) {
            variants.push_back(bundle.localizedString(text));
        }
    }
    variants.insert(variants.end(), texts.begin(), texts.end());
    return variants;
}

bool matches(std::string_view query, const std::vector<std::string>& searchableStrings) {
    const std::vector<icu::UnicodeString> tokens = words(query);
    if (tokens.empty()) {
        return true;
    }
    std::vector<icu::UnicodeString> texts;
    texts.reserve(searchableStrings.size());
    for (const auto& text : searchableStrings) {
        texts.push_back(folded(text));
    }
    // A word may match inside a longer one: "dark app" is found in the texts "Dark mode" and
    // "Appearance", one word in each.
    return std::all_of(tokens.begin(), tokens.end(), [&](const icu::UnicodeString& token) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const icu::UnicodeString& text) { return text.indexOf(token) >= 0; });
    });
}

bool isBlank(std::string_view query) {
    return words(query).empty();
}

bool tabMatches(SettingsTab tab, std::string_view query, const std::vector<LocalizationBundle>& bundles) {
    if (isBlank(query)) {
        return true;
    }
    const SettingsTabLook& look = SettingsTabs::look(tab);
    std::vector<std::string> texts;
    for (const SettingsKeyword& keyword : SettingsTabs::keywords(tab)) {
        const std::vector<std::string> found = searchTexts(keyword);
        texts.insert(texts.end(), found.begin(), found.end());
    }
    texts.push_back(NimbrelLocalization::text(look.title).toStdString());
    texts.emplace_back(SettingsTabs::id(tab));
    texts.emplace_back(SettingsTabs::groupTitle(look.group).value_or(""));
    return matches(query, localizedVariants(texts, bundles));
}

std::optional<std::string_view> sectionHeading(SettingsTab tab, std::string_view query,
                                               const std::vector<LocalizationBundle>& bundles) {
    // Needed here, as matches() accepts a query without words and would lead a blank one to the
    // first keyword.
    if (isBlank(query)) {
        return std::nullopt;
    }
    // The order of the keywords decides between several matches. A tab can match without a
    // heading, when the words of the query are spread over different keywords.
    for (const SettingsKeyword& keyword : SettingsTabs::keywords(tab)) {
        if (matches(query, localizedVariants(searchTexts(keyword), bundles))) {
            return keyword.heading();
        }
    }
    return std::nullopt;
}

}  // namespace nimbrel::SettingsSearchPolicy
