#pragma once

#include <optional>

#include <QWidget>

#include "app/settings/SettingsNavigation.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace nimbrel {

class SettingsNoResultsView;

// The left column of the settings window: the search field (Escape empties it) over the tabs that match
// its text, in their groups (the first group without a header), or the no-results placeholder. Follows
// the navigation under signal blockers and writes to it only on the person's own typing and clicks. The
// Updates row carries a badge while `updateAvailable` (when given) is true.
class SettingsSidebar final : public QWidget {
    Q_OBJECT

public:
    SettingsSidebar(SettingsNavigation& navigation, std::optional<ObservableReader<bool>> updateAvailable,
                    QWidget* parent = nullptr);

    // Gives the search field the keyboard focus with its whole text selected.
    void focusSearchField();

    QLineEdit* searchField() const { return searchField_; }
    QListWidget* tabList() const { return tabList_; }

private:
    void rebuildRows();
    void showSelection();
    void pickRow(QListWidgetItem* item);

    SettingsNavigation& navigation_;
    std::optional<ObservableReader<bool>> updateAvailable_;
    QLineEdit* searchField_;
    QListWidget* tabList_;
    SettingsNoResultsView* noResults_;
    QWidget* updateBadge_ = nullptr;
    Subscription searchObserver_;
    Subscription selectionObserver_;
    Subscription updateObserver_;
};

}  // namespace nimbrel
