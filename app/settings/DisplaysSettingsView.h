#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/DisplaySettingsPresentation.h"
#include "app/settings/FeaturePageForm.h"
#include "app/settings/SettingsPaneEnvironment.h"

class QComboBox;
class QLabel;

namespace nimbrel {

// What the Displays page reads besides the settings.
struct DisplaysPageServices {
    // The connected displays, the primary first.
    std::function<std::vector<DisplaySnapshot>()> displays;
    // Calls the observer after each change of the screens, until the returned handle goes.
    std::function<std::shared_ptr<void>(std::function<void()>)> observeScreens;
    // Whether the overlay's last placement had to use a substitute display; read at each refresh.
    std::function<bool()> usedSubstituteDisplay;
    // The desktop's entry of an installed application, by identifier; none when it is not installed.
    DisplaySettingsPresentation::ApplicationLookup application;
    // The applications the desktop lists, by identifier, with their names and icons.
    std::function<std::vector<HiddenApplicationPresentation>()> installedApplications;
    // Lets the person pick among the applications offered; the identifiers chosen (none when cancelled).
    std::function<std::vector<std::string>(const std::vector<HiddenApplicationPresentation>&)> chooseApplications;
    // Whether the window system can leave the island out of screen captures; where it cannot, the page
    // shows the setting off and disabled, with the reason.
    bool captureExclusionAvailable = false;
};

// The Displays tab: which displays host the island, full-screen behaviour, the applications in front of
// which it hides, capture exclusion and one switch per display. The display list is read when the page
// is built and after each change of the screens.
class DisplaysSettingsView : public FeaturePageForm {
public:
    DisplaysSettingsView(const SettingsPaneEnvironment& environment, DisplaysPageServices services,
                         QWidget* parent = nullptr);

    const std::vector<DisplaySnapshot>& availableDisplays() const { return availableDisplays_; }

private:
    void refreshDisplays();
    void rebuildPolicyPicker();
    void rebuildHiddenApplications();
    void rebuildDisplaySwitches();
    void chooseHiddenApplications();
    void removeHiddenApplication(const std::string& identifier);

    DisplaysPageServices services_;
    std::vector<DisplaySnapshot> availableDisplays_;
    std::vector<DisplayPolicy> pickerPolicies_;
    QComboBox* policyPicker_;
    QLabel* fallbackCaption_;
    QVBoxLayout* hiddenList_;
    QVBoxLayout* displaySwitches_;
    std::shared_ptr<void> screenObservation_;
};

}  // namespace nimbrel
