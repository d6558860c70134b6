#include "app/components/PowerSourceComponent.h"

#include <memory>
#include <utility>

#include "app/design/NotificationPauseModel.h"
#include "app/shell/AppEnvironment.h"
#include "app/sources/PowerSource.h"
#include "app/sources/SourceCoordinator.h"
#include "app/sources/SystemStatusHub.h"
#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {

namespace {

class PowerSourceComponent final : public AppComponent {
public:
    PowerSourceComponent(std::shared_ptr<PowerSource> source, AppEnvironment& root)
        : source_(std::move(source)), root_(root) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, true);
        }
        if (const auto pause = root_.registry().lookup<NotificationPauseModel>()) {
            pauseChanges_ = pause->addChangeObserver([this] {
                if (!root_.isShuttingDown()) {
                    applyCueGate(root_.settings().document());
                }
            });
        }
    }
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        source_->setNotificationSettings(document.notifications.battery);
        applyCueGate(document);
    }
    void shutdown() override { source_->setNotificationsEnabled(false); }

private:
    void applyCueGate(const SettingsSchema& document) {
        source_->setNotificationsEnabled(SystemTransientPresentationPolicy::allowsAutomaticCue(
            HUDKind::power, document.sources.powerEnabled, root_.islandNotificationsPaused(), root_.isShuttingDown(),
            root_.macOSMajorVersion(), document.notifications.systemIntegration));
    }

    std::shared_ptr<PowerSource> source_;
    AppEnvironment& root_;
    Subscription pauseChanges_;
};

}  // namespace

ComponentFactory powerSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        auto source = std::make_shared<PowerSource>(*platform.timeSource, *root.registry().require<SystemStatusHub>(),
                                                    *platform.power, *platform.sleepWake, *platform.mainExecutor);
        root.registry().provide<PowerSource>(source);
        return std::make_shared<PowerSourceComponent>(std::move(source), root);
    };
}

}  // namespace nimbrel
