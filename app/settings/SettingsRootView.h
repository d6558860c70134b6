#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include "app/settings/SettingsNavigation.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"

class QLabel;
class QScrollArea;

namespace nimbrel {

class SettingsSidebar;

// The content of the settings window: the sidebar beside the detail column, which shows the selected
// tab's title and a pane built anew each time the selection changes (at most 760 points wide, centred),
// or nothing while a search finds nothing (the sidebar says so, once). While a search runs, the pane is scrolled
// to the section that the search leads to at each change of the search or the selection.
class SettingsRootView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize minimumContentSize{760, 540};
    static constexpr QSize idealContentSize{900, 640};

    SettingsRootView(SettingsNavigation& navigation, const SettingsPaneCatalogue& panes,
                     SettingsPaneEnvironment environment, std::optional<ObservableReader<bool>> updateAvailable,
                     QWidget* parent = nullptr);

    SettingsSidebar& sidebar() const { return *sidebar_; }
    // The pane on show; none while a search finds nothing.
    QWidget* pane() const { return pane_; }
    // What the detail column is titled: the selected tab's title, or "Search settings" without results.
    QString navigationTitle() const;
    // Scrolls the pane to its control of that object name and gives it the keyboard focus; nothing when
    // the pane has none.
    void reveal(const QString& control);

    QSize sizeHint() const override { return idealContentSize; }

private:
    void refreshDetail();
    void dropPane();
    // During a search, scrolls the pane to the section the search leads to (SettingsSearchPolicy), when
    // the pane has it; the keyboard focus stays where it is.
    void revealSearchedSection();

    SettingsNavigation& navigation_;
    const SettingsPaneCatalogue& panes_;
    SettingsPaneEnvironment environment_;
    SettingsSidebar* sidebar_;
    QLabel* title_;
    QScrollArea* paneArea_;
    QPointer<QWidget> pane_;
    std::optional<SettingsTab> paneTab_;
    Subscription searchObserver_;
    Subscription selectionObserver_;
};

}  // namespace nimbrel
