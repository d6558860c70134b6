#include "app/components/SettingsWindowComponent.h"

#include <memory>
#include <optional>

#include "app/design/AppearanceModel.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/settings/SettingsWindowController.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/SettingsStore.h"
#include "platform/UserDefaults.h"

namespace nimbrel {

namespace {

class SettingsWindowComponent final : public AppComponent {
public:
    explicit SettingsWindowComponent(AppEnvironment& root)
        : window_(
              std::make_shared<SettingsWindowController>(defaults_, *panes_, root.registry().require<SettingsStore>(),
                                                         *root.registry().require<AppearanceModel>(), std::nullopt)) {
        root.registry().provide<SettingsPaneCatalogue>(panes_);
        root.registry().provide<SettingsWindowTarget>(window_);
    }

private:
    UserDefaults defaults_;
    std::shared_ptr<SettingsPaneCatalogue> panes_ = std::make_shared<SettingsPaneCatalogue>();
    std::shared_ptr<SettingsWindowController> window_;
};

}  // namespace

ComponentFactory settingsWindowComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        return std::make_shared<SettingsWindowComponent>(root);
    };
}

}  // namespace nimbrel
