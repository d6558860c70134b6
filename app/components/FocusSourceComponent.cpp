#include "app/components/FocusSourceComponent.h"

#include <memory>
#include <utility>

#include "app/components/AutomaticCueGate.h"
#include "app/components/ProvidedComponent.h"
#include "app/services/SystemSoundService.h"
#include "app/sources/FocusSource.h"
#include "app/sources/SourceCoordinator.h"
#include "platform/FocusStatusClientChooser.h"
#include "platform/FocusStoreClientChooser.h"

namespace nimbrel {

namespace {

class FocusSourceComponent final : public AppComponent {
public:
    FocusSourceComponent(std::shared_ptr<FocusSource> source, AppEnvironment& root)
        : source_(std::move(source)),
          root_(root),
          cueGate_(root, HUDKind::focus, &SourceSettings::focusEnabled,
                   [source = source_.get()](bool open) { source->setNotificationsEnabled(open); }) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, false);
        }
        cueGate_.followNotificationPause();
        source_->setSoundService(root_.registry().lookup<SystemSoundService>());
    }
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        source_->setNotificationSettings(document.notifications.focus);
        cueGate_.apply(document);
    }
    void shutdown() override { cueGate_.close(); }

private:
    std::shared_ptr<FocusSource> source_;
    AppEnvironment& root_;
    AutomaticCueGate cueGate_;
};

}  // namespace

ComponentFactory focusSourceComponent() {
    return providing<FocusSource, FocusSourceComponent>([](AppEnvironment& root) {
        const AppEnvironmentPlatform& platform = root.platform();
        return FocusSource::create(*platform.timeSource, root.registry().require<SystemStatusHub>(), platform.files,
                                   root.clients().obtain<FocusStatusClient>(),
                                   root.clients().obtain<FocusStoreClient>()->homeDirectory(), *platform.mainExecutor);
    });
}

}  // namespace nimbrel
