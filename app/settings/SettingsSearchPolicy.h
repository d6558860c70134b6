#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/design/LocalizationBundle.h"
#include "core/settings/SettingsTab.h"

namespace nimbrel::SettingsSearchPolicy {

// One bundle per language folder ("<code>", holding its table) of the string tables, in the order of their names;
// built at the first search and kept for the rest of the run.
const std::vector<LocalizationBundle>& localizationBundles();
// The bundles of the language folders under `resourceRoot` that can be read.
std::vector<LocalizationBundle> bundlesIn(const std::filesystem::path& resourceRoot);

// Each text localized by each bundle in turn (the text itself where a table lacks it), then the texts
// themselves: (bundles + 1) × texts entries.
std::vector<std::string> localizedVariants(const std::vector<std::string>& texts,
                                           const std::vector<LocalizationBundle>& bundles);

// True when every white-space separated word of `query` is contained in one of the texts (not
// necessarily the same one for each word), ignoring case and diacritics. A query without words
// matches.
bool matches(std::string_view query, const std::vector<std::string>& searchableStrings);

// The query, trimmed of white space and line breaks, is empty.
bool isBlank(std::string_view query);

// Whether the tab is among the results of the query: a blank query matches; otherwise the words are
// looked for in the tab's keywords (with their headings and other words), its title in the current
// language, its id and its group's title, each in English and as every bundle localizes it.
bool tabMatches(SettingsTab tab, std::string_view query,
                const std::vector<LocalizationBundle>& bundles = localizationBundles());

// The heading of the section of the tab's page that the query leads to: that of the first of the tab's
// keywords whose texts (its own, its heading's, its other words) hold every word of the query, in English
// or as a bundle localizes them; none for a blank query or where no keyword holds them all.
std::optional<std::string_view> sectionHeading(SettingsTab tab, std::string_view query,
                                               const std::vector<LocalizationBundle>& bundles = localizationBundles());

}  // namespace nimbrel::SettingsSearchPolicy
