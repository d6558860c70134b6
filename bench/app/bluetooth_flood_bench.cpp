// What a flood of BlueZ property changes costs the Bluetooth client and the source observing it: a
// test-side "org.bluez" on a private bus sends PropertiesChanged signals of one connected headset (its
// signal strength and its battery) in bursts of 10,000, and the process's CPU time is measured until the
// client has read the last one. The figure is the CPU time per burst: a second's worth of a flood at
// 10,000 signals a second.
#include <benchmark/benchmark.h>

#include <memory>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/bluetooth/BluezBluetoothClient.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

const QString devicePath = QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01");

void send(QDBusConnection& bus, const QString& interface, const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(devicePath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    bus.send(signal);
}

void BM_PropertiesChangedFlood(benchmark::State& state) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    QDBusConnection service = bus.connect(QStringLiteral("service"));
    if (!service.registerService(QStringLiteral("org.bluez"))) {
        state.SkipWithError("the test-side service could not take its name");
        return;
    }
    const auto client =
        std::make_shared<BluezBluetoothClient>(DesktopBus::settledOn(bus.connect(QStringLiteral("client"))));
    const auto main = std::make_shared<ManualExecutor>();
    ManualTimeSource clock;
    const auto source =
        BluetoothAudioSource::create(clock, std::make_shared<SystemStatusHub>(), client, nullptr, nullptr, *main);
    source->start();
    const QString device = QStringLiteral("org.bluez.Device1");
    const QString battery = QStringLiteral("org.bluez.Battery1");
    send(service, device,
         {{QStringLiteral("Address"), QStringLiteral("AA:BB:CC:DD:EE:01")},
          {QStringLiteral("Name"), QStringLiteral("Studio Headphones")},
          {QStringLiteral("Connected"), true}});
    int round = 0;
    for (auto _ : state) {
        const int last = 50 + (round++ % 50);
        for (int index = 0; index < 9999; ++index) {
            if (index % 2 == 0) {
                send(service, device, {{QStringLiteral("RSSI"), QVariant::fromValue(qint16(-40 - index % 30))}});
            } else {
                send(service, battery, {{QStringLiteral("Percentage"), QVariant::fromValue(uchar(index % 40))}});
            }
        }
        send(service, battery, {{QStringLiteral("Percentage"), QVariant::fromValue(uchar(last))}});
        const bool read = testing_support::processEventsUntil(
            [&] {
                main->runUntilIdle();
                return client->battery("aa:bb:cc:dd:ee:01") == BluetoothBatteryLevels(last, {}, {}, {});
            },
            60000);
        if (!read) {
            state.SkipWithError("the burst did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    source->stop();
}
BENCHMARK(BM_PropertiesChangedFlood)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nimbrel
