/*
 * Builds the settings window's controller together with what it reads from: a state store, the
 * pane catalogue and the update flag. The constructor follows the release checker if there is one,
 * adds the About pane, and only then provides the catalogue and the window, so a component that
 * looks up the catalogue must be built later. Shutdown has the window save its shown frame.
 */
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
#include "app/tray/StatusItemUpdates.h"
#include "app/updates/UpdateChecker.h"
#include "platform/files/StateStore.h"

namespace nimbrel {

namespace {

class SettingsWindowComponent final : public AppComponent {
public:
    // Members are initialised in declaration order, so panes_ and updateAvailable_ exist before
    // window_ is given them. window_ is declared last and so is released before the state store,
    // the flag and the catalogue it was built from. Without a checker the window gets an empty
    // optional, not a reader that would stay false.
    explicit SettingsWindowComponent(AppEnvironment& root)
        : stateStore_(root.platform().storage.defaultsFile, root.platform().fileWriter),
          checker_(root.registry().lookup<UpdateChecker>()),
          window_(std::make_shared<SettingsWindowController>(
              stateStore_, *panes_, root.registry().require<SettingsStore>(),
              *root.registry().require<AppearanceModel>(),
              checker_ ? std::optional(ObservableReader<bool>(updateAvailable_)) : std::nullopt)) {
        if (checker_) {
            // The release already known is taken over first, so the flag is right before any
            // change arrives.
            updateAvailable_.set(checker_->lastKnownUpdate().value().has_value());
            knownUpdate_ = checker_->lastKnownUpdate().addObserver(
                [this](const std::optional<UpdateRelease>& known) { updateAvailable_.set(known.has_value()); });
        }
        addOwnPanes(root.registry());
        root.registry().provide<SettingsPaneCatalogue>(panes_);
        root.registry().provide<SettingsWindowTarget>(window_);
    }

    void shutdown() override { window_->saveShownFrame(); }

private:
    // The panes of this folder. The welcome window's component is built later, and the update check is
    // provided while wiring: both are looked up when the pane is made.
    void addOwnPanes(const ComponentRegistry& registry) {
        // The pane's functions hold the registry by reference, so it must outlive them.
        panes_->add(SettingsTab::about, [&registry](const SettingsPaneEnvironment&) {
            std::function<void()> checkForUpdates;
            if (const auto updates = registry.lookup<StatusItemUpdates>()) {
                // The function stays empty without StatusItemUpdates, so the page can tell that
                // there is no check to offer.
                checkForUpdates = [weak = std::weak_ptr(updates)] {
                    if (const auto commands = weak.lock()) commands->checkForUpdatesByUser();
                };
            }
            return std::make_unique<AboutView>(
                AboutView::Actions{.showWelcome =
                                       [&registry] {
                                           if (const auto welcome = registry.lookup<WelcomeWindowPresenter>()) {
                                               welcome->showWelcome(nullptr);
                                           }
                                       },
                                   .checkForUpdates = std::move(checkForUpdates)});
        });
    }

    StateStore stateStore_;
    // Whether a newer release is known: the sidebar's Updates badge.
    std::shared_ptr<const UpdateChecker> checker_;
    ObservableValue<bool> updateAvailable_{false};
    Subscription knownUpdate_;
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
