#pragma once

#include <optional>
#include <string>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/settings/SettingsTab.h"
#include "platform/files/StateStore.h"

namespace nimbrel {

// Where the settings window is: the selected tab, the search text and whether the window is on screen.
// The tab the person picks is kept under "SettingsLastSelectedTab" and selected again in the next run.
// While a search runs, the selection follows the results without being kept, and when the search ends
// the tab picked before it (or the last one picked during it) comes back. Main thread only.
class SettingsNavigation {
public:
    static constexpr const char* lastSelectedTabKey = "SettingsLastSelectedTab";

    // Selects the tab kept in `stateStore`, or General when it names no tab. `stateStore` outlives this.
    explicit SettingsNavigation(StateStore& stateStore);
    SettingsNavigation(const SettingsNavigation&) = delete;
    SettingsNavigation& operator=(const SettingsNavigation&) = delete;

    ObservableReader<SettingsTab> selected() const { return ObservableReader(selected_); }
    ObservableReader<std::string> searchText() const { return ObservableReader(searchText_); }
    ObservableReader<bool> isVisible() const { return ObservableReader(isVisible_); }

    // The person's own choice of a tab: kept, and during a search remembered as the tab to come back to.
    void select(SettingsTab tab);
    // Every write, also of the same text, reconciles the selection with the results.
    void setSearchText(std::string text);
    void setVisible(bool visible) { isVisible_.set(visible); }

    // The search text holds more than white space.
    bool isSearching() const;
    // Some tab matches the search text.
    bool hasResults() const;

private:
    void selectSearchResult(SettingsTab tab);
    void reconcileSearchSelection(const std::string& previousQuery);

    StateStore& stateStore_;
    std::optional<SettingsTab> selectionBeforeSearch_;
    bool isSelectingSearchResult_ = false;
    ObservableValue<std::string> searchText_;
    ObservableValue<bool> isVisible_{false};
    ObservableValue<SettingsTab> selected_{SettingsTab::general};
};

}  // namespace nimbrel
