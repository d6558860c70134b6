/*
 * Keeps the tab selection in step with the search text and the stored tab. Each text write passes
 * the previous text to reconcileSearchSelection, which remembers the tab when a search begins,
 * moves to a matching tab while it runs and restores the remembered one when it ends. Both kinds
 * of selection go through select, where isSelectingSearchResult_ tells a search result from a
 * pick.
 */
#include "app/settings/SettingsNavigation.h"

#include <algorithm>
#include <utility>

#include <QString>
#include <QVariant>

#include "app/settings/SettingsSearchPolicy.h"

namespace nimbrel {

SettingsNavigation::SettingsNavigation(StateStore& stateStore) : stateStore_(stateStore) {
    const QVariant stored = stateStore_.value(lastSelectedTabKey);
    if (stored.typeId() == QMetaType::QString) {
        if (const auto tab = SettingsTabs::fromID(stored.toString().toStdString())) {
            select(*tab);
        }
    }
}

void SettingsNavigation::select(SettingsTab tab) {
    selected_.set(tab);
    if (isSelectingSearchResult_) {
        return;
    }
    stateStore_.setValue(lastSelectedTabKey, QString::fromUtf8(SettingsTabs::id(tab)));
    if (isSearching()) {
        selectionBeforeSearch_ = tab;
    }
}

void SettingsNavigation::selectSearchResult(SettingsTab tab) {
    isSelectingSearchResult_ = true;
    select(tab);
    isSelectingSearchResult_ = false;
}

void SettingsNavigation::setSearchText(std::string text) {
    // Copied before the write, since reconciling needs to know whether a search was already
    // running.
    std::string previous = searchText_.value();
    searchText_.set(std::move(text));
    reconcileSearchSelection(previous);
}

bool SettingsNavigation::isSearching() const {
    return !SettingsSearchPolicy::isBlank(searchText_.value());
}

bool SettingsNavigation::hasResults() const {
    const auto tabs = allCases<SettingsTab>();
    return std::any_of(tabs.begin(), tabs.end(),
                       [&](SettingsTab tab) { return SettingsSearchPolicy::tabMatches(tab, searchText_.value()); });
}

void SettingsNavigation::reconcileSearchSelection(const std::string& previousQuery) {
    if (SettingsSearchPolicy::isBlank(previousQuery) && isSearching()) {
        selectionBeforeSearch_ = selected_.value();
    }
    if (!isSearching()) {
        // The exchange empties the memory, so clearing a text that is already blank selects
        // nothing again.
        if (const auto remembered = std::exchange(selectionBeforeSearch_, std::nullopt)) {
            selectSearchResult(*remembered);
        }
        return;
    }
    const std::string& query = searchText_.value();
    if (SettingsSearchPolicy::tabMatches(selected_.value(), query)) {
        return;
    }
    // The first match in case order wins. With no match the current tab stays selected, and
    // hasResults is what reports the empty result.
    for (const SettingsTab tab : allCases<SettingsTab>()) {
        if (SettingsSearchPolicy::tabMatches(tab, query)) {
            selectSearchResult(tab);
            return;
        }
    }
}

}  // namespace nimbrel
