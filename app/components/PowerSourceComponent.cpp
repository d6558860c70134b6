/*
 * Makes the power source and steers it through the component phases. The factory provides the
 * source in the registry and then moves the same shared pointer into the component, so both refer
 * to one object. Wiring connects it to the coordinator and the sound service. Each immediate
 * settings stage passes it the battery settings before the cue gate takes the document, and
 * shutdown closes the gate.
 */
#include "app/components/PowerSourceComponent.h"

#include <memory>
#include <utility>

#include "app/components/AutomaticCueGate.h"
#include "app/services/SystemSoundService.h"
#include "app/shell/AppEnvironment.h"
#include "app/sources/PowerSource.h"
#include "app/sources/SourceCoordinator.h"
#include "app/sources/SystemStatusHub.h"
#include "platform/power/PowerClientChooser.h"
#include "platform/power/SleepWakeClientChooser.h"

namespace nimbrel {

namespace {

class PowerSourceComponent final : public AppComponent {
public:
    // Members are initialised in declaration order, so source_.get() already sees the source moved
    // in here. The gate's callback holds that pointer raw, which is why source_ must stay declared
    // before cueGate_: the gate is then destroyed while the source is still held.
    PowerSourceComponent(std::shared_ptr<PowerSource> source, AppEnvironment& root)
        : source_(std::move(source)),
          root_(root),
          cueGate_(root, HUDKind::power, &SourceSettings::powerEnabled,
                   [source = source_.get()](bool open) { source->setNotificationsEnabled(open); }) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, true);
        }
        cueGate_.followNotificationPause();
        source_->setSoundService(root_.registry().lookup<SystemSoundService>());
    }
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        source_->setNotificationSettings(document.notifications.battery);
        cueGate_.apply(document);
    }
    void shutdown() override { cueGate_.close(); }

private:
    std::shared_ptr<PowerSource> source_;
    AppEnvironment& root_;
    AutomaticCueGate cueGate_;
};

}  // namespace

ComponentFactory powerSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        auto source = std::make_shared<PowerSource>(*platform.timeSource, *root.registry().require<SystemStatusHub>(),
                                                    *root.clients().obtain<PowerClient>(),
                                                    *root.clients().obtain<SleepWakeClient>(), *platform.mainExecutor);
        root.registry().provide<PowerSource>(source);
        return std::make_shared<PowerSourceComponent>(std::move(source), root);
    };
}

}  // namespace nimbrel
