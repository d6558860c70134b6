/*
 * Creates the Bluetooth audio source and wraps it in the shared component for cue-gated sources.
 * The template arguments bind that component to the kind, the source switch and the notification
 * section it works with, so this source needs no component class of its own.
 */
#include "app/components/BluetoothAudioSourceComponent.h"

#include <memory>
#include <utility>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "app/components/CueGatedSourceComponent.h"
#include "app/components/ProvidedComponent.h"
#include "platform/bluetooth/AudioRouteMonitorChooser.h"
#include "platform/bluetooth/BluetoothClientChooser.h"
#include "platform/power/SleepWakeClientChooser.h"

namespace nimbrel {

ComponentFactory bluetoothAudioSourceComponent() {
    return providing<BluetoothAudioSource,
                     CueGatedSourceComponent<BluetoothAudioSource, HUDKind::audioActivity,
                                             &SourceSettings::bluetoothAudioEnabled, &NotificationSettings::bluetooth>>(
        [](AppEnvironment& root) {
            const AppEnvironmentPlatform& platform = root.platform();
            // The status hub is required while the factory runs, so it has to be in the registry
            // by then.
            return BluetoothAudioSource::create(*platform.timeSource, root.registry().require<SystemStatusHub>(),
                                                root.clients().obtain<BluetoothClient>(),
                                                root.clients().obtain<AudioRouteMonitor>(),
                                                root.clients().obtain<SleepWakeClient>(), *platform.mainExecutor);
        });
}

}  // namespace nimbrel
