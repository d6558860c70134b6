#pragma once

#include <memory>
#include <vector>

#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/settings/SettingsPaneRefresh.h"
#include "core/concurrency/Subscription.h"

class QLabel;
class QWidget;

namespace nimbrel {

class LockScreenMaterialPreview;
class LockScreenWidgetController;
struct LockMaterialPreviewServices;
class SettingsStylePicker;
class SettingsValueSlider;

// The Lock Screen pane: the card on or off with where its window stands, its size, its glass style and
// frost (a tile writes its style's preset frost; the stored style follows the frost) with a live preview
// of the card's material, the lock and unlock sounds, and what the card shows. It writes settings only;
// of the controller it reads the latch for its status line.
class LockScreenSettingsView : public SettingsForm {
    Q_OBJECT
public:
    // `controller` may be null (the widget is not part of the run); `preview` outlives the view.
    LockScreenSettingsView(const SettingsPaneEnvironment& environment,
                           std::shared_ptr<const LockScreenWidgetController> controller,
                           const LockMaterialPreviewServices& preview, QWidget* parent = nullptr);

    // The placement status shown under the switch, visible only while the card is enabled.
    QWidget& placementStatus() const { return *placement_; }
    SettingsStylePicker& glassStyles() const { return *glassStyles_; }
    SettingsValueSlider& frost() const { return *frost_; }
    LockScreenMaterialPreview& materialPreview() const { return *preview_; }

private:
    SettingsPaneRefresh refresh_;
    QWidget* placement_ = nullptr;
    SettingsStylePicker* glassStyles_ = nullptr;
    SettingsValueSlider* frost_ = nullptr;
    LockScreenMaterialPreview* preview_ = nullptr;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
