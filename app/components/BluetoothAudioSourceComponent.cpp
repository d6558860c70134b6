#include "app/components/BluetoothAudioSourceComponent.h"

#include <memory>
#include <utility>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "app/components/AutomaticCueGate.h"
#include "app/components/ProvidedComponent.h"
#include "app/services/SystemSoundService.h"
#include "app/sources/SourceCoordinator.h"
#include "platform/SleepWakeClientChooser.h"
#include "platform/bluetooth/AudioRouteMonitorChooser.h"
#include "platform/bluetooth/BluetoothClientChooser.h"

namespace nimbrel {

namespace {

class BluetoothAudioSourceComponent final : public AppComponent {
public:
    BluetoothAudioSourceComponent(std::shared_ptr<BluetoothAudioSource> source, AppEnvironment& root)
        : source_(std::move(source)),
          root_(root),
          cueGate_(root, HUDKind::audioActivity, &SourceSettings::bluetoothAudioEnabled,
                   [source = source_.get()](bool open) { source->setNotificationsEnabled(open); }) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, false);
        }
        cueGate_.followNotificationPause();
        source_->setSoundService(root_.registry().lookup<SystemSoundService>());
    }
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        source_->setNotificationSettings(document.notifications.bluetooth);
        cueGate_.apply(document);
    }
    void shutdown() override { cueGate_.close(); }

private:
    std::shared_ptr<BluetoothAudioSource> source_;
    AppEnvironment& root_;
    AutomaticCueGate cueGate_;
};

}  // namespace

ComponentFactory bluetoothAudioSourceComponent() {
    return providing<BluetoothAudioSource, BluetoothAudioSourceComponent>([](AppEnvironment& root) {
        const AppEnvironmentPlatform& platform = root.platform();
        return BluetoothAudioSource::create(*platform.timeSource, root.registry().require<SystemStatusHub>(),
                                            root.clients().obtain<BluetoothClient>(),
                                            root.clients().obtain<AudioRouteMonitor>(),
                                            root.clients().obtain<SleepWakeClient>(), *platform.mainExecutor);
    });
}

}  // namespace nimbrel
