/*
 * Recognises set-aside settings files by cutting out what stands between a known prefix and the
 * suffix, then checking that it is a whole number.
 */
#include "app/shell/StorageFileNames.h"

#include <algorithm>

#include "app/shell/SettingsStore.h"

namespace nimbrel::StorageFileNames {

bool isSetAsideSettings(std::string_view name) {
    constexpr std::string_view suffix = ".json";
    std::string_view seconds;
    for (const std::string_view prefix : {SettingsStore::corruptBackupPrefix, SettingsStore::newerBackupPrefix}) {
        if (name.starts_with(prefix) && name.ends_with(suffix) && name.size() > prefix.size() + suffix.size()) {
            seconds = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        }
    }
    // One leading minus is accepted; a lone "-" leaves nothing and is refused.
    if (seconds.starts_with('-')) seconds.remove_prefix(1);
    return !seconds.empty() && std::ranges::all_of(seconds, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace nimbrel::StorageFileNames
