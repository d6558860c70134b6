/*
 * Shows the welcome window on a first run and gives its presenter access to the rest of the
 * program. When the first-run setup is due, start() spawns a task that waits, shows the window and
 * plays the welcome sound. The settings window, sounds and hot keys are looked up at the moment of
 * use, so a missing one leaves out only its own part.
 */
#include "app/components/WelcomeWindowComponent.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/design/AppearanceModel.h"
#include "app/hotkey/HotKeyService.h"
#include "app/services/FeedbackSoundService.h"
#include "app/settings/WelcomeWindowPresenter.h"
#include "app/shell/ActionTargets.h"
#include "app/tray/StatusItemController.h"
#include "core/concurrency/Task.h"
#include "platform/ClientSet.h"

namespace nimbrel {

namespace {

constexpr Duration firstRunDelay = Duration::milliseconds(700);

// The root's clock wakes its sleepers on the main thread.
Task showFirstRunWelcome(WeakReference<AppEnvironment> owner, std::weak_ptr<WelcomeWindowPresenter> presenter,
                         TimeSource& clock) {
    co_await clock.sleepFor(firstRunDelay);
    // Both are resolved after the wait, as neither is kept alive through it. If this returns
    // early, nothing is shown, played or recorded.
    const auto root = owner.get();
    const auto welcome = presenter.lock();
    if (!root || !welcome || root->isShuttingDown()) {
        co_return;
    }
    // The environment is resolved again when the callback runs, since this task has usually ended
    // by then.
    welcome->showWelcome([owner] {
        if (const auto environment = owner.get()) {
            environment->recordWelcomeShown();
        }
    });
    if (const auto sounds = root->registry().lookup<FeedbackSoundService>()) {
        sounds->playWelcome();
    }
}

class WelcomeWindowComponent final : public AppComponent {
public:
    WelcomeWindowComponent(std::shared_ptr<WelcomeWindowPresenter> welcome, AppEnvironment& root)
        : welcome_(std::move(welcome)), root_(root) {}

    void start() override {
        if (root_.firstRunSetupIsDue()) {
            firstRun_ = spawn(showFirstRunWelcome(root_.weakReference(), welcome_, root_.timeSource()));
        }
    }

private:
    std::shared_ptr<WelcomeWindowPresenter> welcome_;
    AppEnvironment& root_;
    // Cancelled with the component.
    TaskHandle firstRun_;
};

}  // namespace

ComponentFactory welcomeWindowComponent() {
    return providing<WelcomeWindowPresenter, WelcomeWindowComponent>([](AppEnvironment& root) {
        const ComponentRegistry& registry = root.registry();
        // The two callbacks keep plain references to the root and its registry, so they must not
        // be called once the root is gone.
        return std::make_shared<WelcomeWindowPresenter>(
            *registry.require<AppearanceModel>(),
            [&registry](std::optional<SettingsTab> tab) {
                if (const auto settings = registry.lookup<SettingsWindowTarget>()) {
                    settings->showSettings(tab);
                }
            },
            // The key the desktop gave the program, as the tray menu names it.
            [&registry, &root] {
                // Read at each call, so a changed key or tray shows the next time; without the
                // service the key is empty.
                const auto hotKeys = registry.lookup<HotKeyService>();
                return WelcomeWaysInputs{
                    .hotkey = hotKeys ? hotKeys->current() : std::nullopt,
                    .trayAvailable = StatusItemController::isTrayAvailable(*root.clients().context().buses.session)};
            });
    });
}

}  // namespace nimbrel
