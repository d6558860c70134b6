// The audio route monitor against a real sound server of the test's own, whose null sinks stand for a
// wired output and Bluetooth headsets.
#include "platform/bluetooth/PulseAudioRouteMonitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/ClientSet.h"
#include "platform/audio/PulseAudioConnectionChooser.h"
#include "platform/bluetooth/AudioRouteMonitorChooser.h"
#include "platform/bluetooth/PulseAudioSinkRoute.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestSoundServer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// A null sink that says it is a Bluetooth headset at `address`, as the sound servers describe theirs.
QString headsetSink(const QString& name, const QString& description, const QString& address) {
    // The properties form one quoted, space separated list, so a description passed in must be a
    // single word; a space would end its value early. The three-argument form of arg fills all
    // places in one pass, so a percent sign inside an argument is not expanded again.
    return QString(
               "module-null-sink sink_name=%1 sink_properties='device.description=%2 device.bus=bluetooth "
               "api.bluez5.address=%3 api.bluez5.profile=a2dp-sink'")
        .arg(name, description, address);
}

// Both callbacks write into one list of these, which lets the tests check the order between route
// and output reports. A route report carries exactly one output.
struct Report {
    std::string kind;  // "route" or "outputs"
    std::vector<AudioRouteSnapshot> outputs;
    bool isInitial = false;
};

class BluetoothRouteMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::qtApplication(); }

    // The callbacks capture the fixture. The monitors are locals of the test bodies and so go away
    // before the reports they write to.
    void start(PulseAudioRouteMonitor& monitor) {
        monitor.start(
            [this](AudioRouteSnapshot route, bool isInitial) {
                reports.push_back({"route", {std::move(route)}, isInitial});
            },
            [this](std::vector<AudioRouteSnapshot> outputs, bool isInitial) {
                reports.push_back({"outputs", std::move(outputs), isInitial});
            });
    }
    // Runs the Qt event loop while waiting, as reports are delivered through the main executor. It
    // is satisfied by more reports than asked for, so a test that needs an exact number must check
    // the size itself.
    bool reportCountReaches(std::size_t count) {
        return processEventsUntil([&] { return reports.size() >= count; });
    }
    // Keeps the reported order, so comparing the result also checks how the monitor sorted the
    // outputs.
    static std::vector<std::string> uids(const Report& report) {
        std::vector<std::string> names;
        for (const AudioRouteSnapshot& output : report.outputs)
            names.push_back(output.deviceUID);
        return names;
    }

    // Declared before the connection, which reads the server's address while the fixture is being
    // built. The address is therefore known before any test starts the server.
    TestSoundServer server;
    std::shared_ptr<QtMainExecutor> mainExecutor = std::make_shared<QtMainExecutor>();
    // Short delays keep the reconnect tests quick. The first one, 50 ms, also appears in the log
    // message that the restart test counts.
    std::shared_ptr<PulseAudioConnection> connection = std::make_shared<PulseAudioConnection>(
        server.address(),
        PulseAudioReconnectDelays{.first = std::chrono::milliseconds(50), .longest = std::chrono::milliseconds(400)});
    std::vector<Report> reports;
};

TEST_F(BluetoothRouteMonitorTest, ReportsTheRouteThenTheBluetoothOutputsAndFollowsTheirChanges) {
    // The headset is added to the server's own wired sinks, of which "one" is the default at the
    // start.
    if (!server.start({headsetSink("bluez_output.pods", "Pods", "AA:BB:CC:DD:EE:01")})) {
        GTEST_SKIP() << "no sound server for this test: " << server.failure();
    }
    PulseAudioRouteMonitor monitor(mainExecutor, connection);
    start(monitor);
    // A start yields two initial reports, the default route and then the Bluetooth outputs.
    ASSERT_TRUE(reportCountReaches(2));
    EXPECT_TRUE(monitor.routeEventsAvailable());
    EXPECT_EQ(reports[0].kind, "route");
    EXPECT_TRUE(reports[0].isInitial);
    EXPECT_EQ(reports[0].outputs.at(0).deviceUID, "one");
    EXPECT_EQ(reports[0].outputs.at(0).deviceName, "One");
    EXPECT_FALSE(reports[0].outputs.at(0).isBluetooth());
    EXPECT_EQ(reports[1].kind, "outputs");
    EXPECT_TRUE(reports[1].isInitial);
    // The wired sink is the current route but is missing from this list, which holds Bluetooth
    // outputs only.
    ASSERT_EQ(uids(reports[1]), std::vector<std::string>{"bluez_output.pods"});
    EXPECT_EQ(reports[1].outputs[0].transportType, AudioRouteSnapshot::bluetoothClassic);
    EXPECT_EQ(reports[1].outputs[0].bluetoothAddress, "AA:BB:CC:DD:EE:01");

    // The default moving to the headset is the route event.
    ASSERT_TRUE(server.pactl({"set-default-sink", "bluez_output.pods"}));
    // Moving the default gives a single report. Had the output list been repeated as well, the
    // report read next would not be the one for the new headset.
    ASSERT_TRUE(reportCountReaches(3));
    EXPECT_EQ(reports[2].kind, "route");
    EXPECT_FALSE(reports[2].isInitial);
    EXPECT_EQ(reports[2].outputs.at(0).deviceName, "Pods");
    EXPECT_EQ(reports[2].outputs.at(0).bluetoothAddress, "AA:BB:CC:DD:EE:01");

    // A headset arriving, in UID order whatever the server's; a volume change is no change of the list.
    std::string module;
    // This sink is loaded without an address property, so its snapshot must have no address while
    // still counting as Bluetooth. The command prints the module's index, which is kept for
    // unloading it later.
    ASSERT_TRUE(server.pactl({"load-module", "module-null-sink", "sink_name=bluez_output.buds",
                              "sink_properties='device.bus=bluetooth device.description=Buds'"},
                             &module));
    ASSERT_TRUE(reportCountReaches(4));
    EXPECT_EQ(reports[3].kind, "outputs");
    EXPECT_FALSE(reports[3].isInitial);
    EXPECT_EQ(uids(reports[3]), (std::vector<std::string>{"bluez_output.buds", "bluez_output.pods"}));
    EXPECT_EQ(reports[3].outputs[0].bluetoothAddress, std::nullopt);

    // The volume change and the unload are sent back to back and only one more report is awaited.
    // If the volume had caused a report, the fifth would still list both headsets instead of the
    // pods alone.
    ASSERT_TRUE(server.pactl({"set-sink-volume", "bluez_output.pods", "40%"}));
    // The index comes back as command output, so surrounding white space is removed before it is
    // passed on.
    ASSERT_TRUE(server.pactl({"unload-module", QString::fromStdString(module).trimmed()}));
    ASSERT_TRUE(reportCountReaches(5));
    EXPECT_EQ(reports[4].kind, "outputs");
    EXPECT_EQ(uids(reports[4]), std::vector<std::string>{"bluez_output.pods"});
}

TEST_F(BluetoothRouteMonitorTest, ARestartReportsAFreshInitialRouteAndAStopSilencesTheMonitor) {
    if (!server.start()) GTEST_SKIP() << "no sound server for this test: " << server.failure();
    PulseAudioRouteMonitor monitor(mainExecutor, connection);
    start(monitor);
    // The second start takes over from the first. If both had reported, the third report would be
    // another initial one and not the change to "two".
    start(monitor);
    ASSERT_TRUE(reportCountReaches(2));
    ASSERT_TRUE(server.pactl({"set-default-sink", "two"}));
    ASSERT_TRUE(reportCountReaches(3));
    EXPECT_EQ(reports[2].outputs.at(0).deviceUID, "two");
    // Only the second start reported: one initial route, one initial (empty) list.
    EXPECT_EQ(reports[0].kind, "route");
    EXPECT_TRUE(reports[0].isInitial);
    EXPECT_EQ(reports[1].kind, "outputs");
    // An empty list is reported too, so a listener learns that there are no Bluetooth outputs
    // instead of waiting for an answer.
    EXPECT_TRUE(reports[1].outputs.empty());
    EXPECT_FALSE(reports[2].isInitial);

    // Availability ends with the stop although the server is still running.
    monitor.stop();
    EXPECT_FALSE(monitor.routeEventsAvailable());
    ASSERT_TRUE(server.pactl({"set-default-sink", "one"}));
    // A monitor of its own sees the change the stopped one no longer reports.
    PulseAudioRouteMonitor witness(mainExecutor, connection);
    std::vector<std::string> witnessed;
    // The witness uses the same connection and passes no outputs callback. Once it has seen "one",
    // the server's change has taken effect, so an unchanged report count shows that the stopped
    // monitor stayed silent.
    witness.start([&](AudioRouteSnapshot route, bool) { witnessed.push_back(route.deviceUID); }, {});
    ASSERT_TRUE(processEventsUntil([&] { return !witnessed.empty(); }));
    EXPECT_EQ(witnessed.front(), "one");
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(BluetoothRouteMonitorTest, AfterTheServerRestartsTheMonitorConnectsAgainAndReportsAFreshInitialRoute) {
    if (!server.start({headsetSink("bluez_output.pods", "Pods", "AA:BB:CC:DD:EE:01")})) {
        GTEST_SKIP() << "no sound server for this test: " << server.failure();
    }
    // Capturing starts before the monitor does, so messages of the whole outage and recovery are
    // counted.
    testing_support::LogCapture log;
    PulseAudioRouteMonitor monitor(mainExecutor, connection);
    start(monitor);
    ASSERT_TRUE(reportCountReaches(2));
    ASSERT_TRUE(monitor.routeEventsAvailable());

    server.kill();
    // The loss must be noticed before the new server starts; otherwise the test could go on while
    // the monitor still counts the old connection as good.
    ASSERT_TRUE(processEventsUntil([&] { return !monitor.routeEventsAvailable(); }));
    // Tries made while the server is away fail and wait longer each time, up to the longest delay.
    ASSERT_TRUE(server.start({headsetSink("bluez_output.buds", "Buds", "AA:BB:CC:DD:EE:02")}));
    // The count goes from two to four: reconnecting sends the route and the outputs again, both
    // marked initial because earlier state says nothing about the new server. The new headset has
    // another name, so a leftover list would be noticed.
    ASSERT_TRUE(reportCountReaches(4));
    EXPECT_TRUE(monitor.routeEventsAvailable());
    EXPECT_EQ(reports[2].kind, "route");
    EXPECT_TRUE(reports[2].isInitial);
    EXPECT_EQ(reports[2].outputs.at(0).deviceUID, "one");
    EXPECT_EQ(reports[3].kind, "outputs");
    EXPECT_TRUE(reports[3].isInitial);
    EXPECT_EQ(uids(reports[3]), std::vector<std::string>{"bluez_output.buds"});
    // Matches by prefix, so a message may carry further detail after the part compared.
    const auto logged = [&](const std::string& message) {
        return std::ranges::count_if(log.lines(), [&](const auto& line) { return line.message.starts_with(message); });
    };
    // 50 ms is the first delay only, since later tries wait longer. A count of one therefore also
    // shows that the delay did not fall back to its start during the outage.
    EXPECT_EQ(logged("sound server not reachable; trying again in 50 ms"), 1);
    EXPECT_EQ(logged("sound server connection restored"), 1);

    // Changes on the new server are followed.
    ASSERT_TRUE(server.pactl({"set-default-sink", "bluez_output.buds"}));
    ASSERT_TRUE(reportCountReaches(5));
    EXPECT_FALSE(reports[4].isInitial);
    EXPECT_EQ(reports[4].outputs.at(0).deviceName, "Buds");
}

TEST_F(BluetoothRouteMonitorTest, AMonitorStartedBeforeTheServerReportsItsRouteWhenItComes) {
    PulseAudioRouteMonitor monitor(mainExecutor, connection);
    // Starting without a server is allowed: the monitor just reports itself unavailable and keeps
    // trying to connect.
    start(monitor);
    EXPECT_FALSE(monitor.routeEventsAvailable());
    if (!server.start({headsetSink("bluez_output.pods", "Pods", "AA:BB:CC:DD:EE:01")})) {
        GTEST_SKIP() << "no sound server for this test: " << server.failure();
    }
    // No second call to start is made, so these two reports come from the monitor's own retries.
    ASSERT_TRUE(reportCountReaches(2));
    EXPECT_TRUE(monitor.routeEventsAvailable());
    EXPECT_EQ(reports[0].kind, "route");
    EXPECT_TRUE(reports[0].isInitial);
    EXPECT_EQ(uids(reports[1]), std::vector<std::string>{"bluez_output.pods"});
}

TEST_F(BluetoothRouteMonitorTest, ADesktopRunTakesTheServersMonitorWithoutAskingTheServer) {
    using Chooser = ClientChooser<AudioRouteMonitor>;
    SimulatedSystem system;
    ClientSet desktopRun(ClientContext{.system = system, .mainExecutor = mainExecutor});
    // Only the desktop run is handed the connection. The simulated run below has none.
    desktopRun.handIn(connection, "PulseAudio");
    ClientSet simulatedRun(ClientContext{.system = system, .simulatedRun = true, .mainExecutor = mainExecutor});
    // No server runs: the choice is the run's, and the report says the server is not there.
    const ClientChoice<AudioRouteMonitor> desktop = Chooser::choose(desktopRun);
    // The client is created even though its server is away, and just the backend name tells of it.
    // This lets the monitor pick up a server that appears later.
    EXPECT_NE(dynamic_cast<PulseAudioRouteMonitor*>(desktop.client.get()), nullptr);
    EXPECT_EQ(desktop.backendName(), "unavailable");
    const ClientChoice<AudioRouteMonitor> simulated = Chooser::choose(simulatedRun);
    // A simulated run gets no client at all, so callers of the choice have to expect null here.
    EXPECT_EQ(simulated.backendName(), "none");
    EXPECT_EQ(simulated.client, nullptr);
}

// The bus decides first: off Bluetooth the transport is 0 and an address is ignored, as the usb
// row shows. On Bluetooth a bap profile means low energy and the others in the table mean classic.
TEST(PulseAudioSinkRouteTest, ABluetoothSinkNamesItsTransportAndAWellFormedAddress) {
    struct Case {
        const char* name;
        PulseAudioSinkReading sink;
        std::uint32_t transport;
        std::optional<std::string> address;
        std::string deviceName;
    };
    // The address may come from either of two properties, and its letter case is kept. It must be
    // colon separated hex: a G as the last digit and dashes as separators are both refused,
    // leaving no address. A sink without a description is named "Bluetooth audio".
    const Case cases[] = {
        {"wired", {.name = "alsa", .description = "Speakers", .bus = "pci", .deviceString = "hw:0"}, 0, {}, "Speakers"},
        {"pipewire headset",
         {.name = "b",
          .description = "Pods",
          .bus = "bluetooth",
          .bluezAddress = "AA:BB:CC:DD:EE:FF",
          .profile = "a2dp-sink"},
         AudioRouteSnapshot::bluetoothClassic,
         "AA:BB:CC:DD:EE:FF",
         "Pods"},
        {"pulseaudio headset",
         {.name = "b", .bus = "bluetooth", .deviceString = "aa:bb:cc:dd:ee:ff", .profile = "headset_head_unit"},
         AudioRouteSnapshot::bluetoothClassic,
         "aa:bb:cc:dd:ee:ff",
         "Bluetooth audio"},
        {"le audio",
         {.name = "b", .bus = "bluetooth", .profile = "bap-sink"},
         AudioRouteSnapshot::bluetoothLowEnergy,
         {},
         "Bluetooth audio"},
        {"malformed address",
         {.name = "b", .bus = "bluetooth", .bluezAddress = "AA:BB:CC:DD:EE:FG", .deviceString = "AA-BB-CC-DD-EE-FF"},
         AudioRouteSnapshot::bluetoothClassic,
         {},
         "Bluetooth audio"},
        {"address off the bus",
         {.name = "b", .bus = "usb", .bluezAddress = "AA:BB:CC:DD:EE:FF"},
         0,
         {},
         "Bluetooth audio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioRouteSnapshot route = PulseAudioSinkRoute::snapshot(c.sink);
        EXPECT_EQ(route.transportType, c.transport);
        EXPECT_EQ(route.bluetoothAddress, c.address);
        EXPECT_EQ(route.deviceName, c.deviceName);
        // The sink's name serves as the UID, which is how the tests above recognise outputs.
        EXPECT_EQ(route.deviceUID, c.sink.name);
    }
}

}  // namespace
}  // namespace nimbrel
