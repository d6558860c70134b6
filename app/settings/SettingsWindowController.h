#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/settings/SettingsNavigation.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/shell/ActionTargets.h"
#include "core/concurrency/ObservableReader.h"
#include "platform/files/StateStore.h"

namespace nimbrel {

class AppearanceModel;
class SettingsStore;
class SettingsWindow;

// The one settings window of a run: made on the first showSettings and kept (closing only hides it),
// with its navigation, which lives as long; nothing of either is read from the state file before
// then. A window that another program destroyed counts as closed, and the next showSettings makes a new
// one on the same navigation. Its frame is kept under "SettingsWindow" in the state file, when it closes
// and at the program's end while it shows; the first opening shows a 900 × 640 content area centred on the
// screen. Closing it writes a pending settings change at once, without waiting for the disk. Main thread
// only.
class SettingsWindowController final : public SettingsWindowTarget {
public:
    static constexpr const char* frameKey = "SettingsWindow";

    // Everything given outlives the controller, but the settings store, which is held weakly.
    SettingsWindowController(StateStore& stateStore, const SettingsPaneCatalogue& panes,
                             std::weak_ptr<SettingsStore> settings, const AppearanceModel& appearance,
                             std::optional<ObservableReader<bool>> updateAvailable);
    ~SettingsWindowController() override;
    SettingsWindowController(const SettingsWindowController&) = delete;
    SettingsWindowController& operator=(const SettingsWindowController&) = delete;

    // Brings the window forward with the keyboard focus, on the tab when one is given (clearing any
    // search first); with none it keeps its tab and search.
    void showSettings(std::optional<SettingsTab> tab) override;
    void showSetting(SettingsTab tab, const std::string& control) override;
    // The program's end, whichever ended it (a quit, the X server gone): the frame of a window that shows
    // is kept, as Qt last heard it from the X server, which this asks nothing.
    void saveShownFrame();

    SettingsNavigation& navigation();
    // None before the first showSettings, or when the settings store was already gone then.
    SettingsWindow* window() const { return window_.get(); }

private:
    void createWindow();
    void saveFrame();

    StateStore& stateStore_;
    const SettingsPaneCatalogue& panes_;
    std::weak_ptr<SettingsStore> settings_;
    const AppearanceModel& appearance_;
    std::optional<ObservableReader<bool>> updateAvailable_;
    // Made with the window, or when asked for first.
    std::optional<SettingsNavigation> navigation_;
    std::unique_ptr<SettingsWindow> window_;
    // Another program destroyed the window's native window.
    bool windowLost_ = false;
};

}  // namespace nimbrel
