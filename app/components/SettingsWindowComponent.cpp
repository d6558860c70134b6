#include "app/components/SettingsWindowComponent.h"

#include <memory>
#include <optional>

#include "app/design/AppearanceModel.h"
#include "app/settings/AboutView.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/settings/SettingsWindowController.h"
#include "app/settings/WelcomeWindowPresenter.h"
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
        addOwnPanes(root.registry());
        root.registry().provide<SettingsPaneCatalogue>(panes_);
        root.registry().provide<SettingsWindowTarget>(window_);
    }

private:
    // The panes of this folder. The welcome window's component is built later: it is looked up when asked.
    void addOwnPanes(const ComponentRegistry& registry) {
        panes_->add(SettingsTab::about, [&registry](const SettingsPaneEnvironment&) {
            return std::make_unique<AboutView>(
                AboutView::Actions{.showWelcome =
                                       [&registry] {
                                           if (const auto welcome = registry.lookup<WelcomeWindowPresenter>()) {
                                               welcome->showWelcome(nullptr);
                                           }
                                       },
                                   .checkForUpdates = nullptr});
        });
    }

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
