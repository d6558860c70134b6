// The System page over the service and the simulated system's outputs and Wi-Fi.
#include "app/system/SystemStatusView.h"

#include <gtest/gtest.h>

#include <memory>

#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/system/SystemAudioOutputPicker.h"
#include "app/system/SystemControlService.h"
#include "platform/QtMainExecutor.h"
#include "platform/SerialThreadExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/simulated/SimulatedSystemControlBackends.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

class SystemStatusViewTest : public ::testing::Test {
protected:
    SystemStatusViewTest() {
        system.update([](SimulatedSystemState& state) {
            state.audio.outputs = {"Speakers", "Tom & Jerry"};
            state.audio.outputDevice = "Speakers";
        });
        owners.provide<SystemControlsTarget>(service);
        service->start();
    }
    ~SystemStatusViewTest() override { service->stop(); }

    QPushButton* button(const QString& text) const {
        for (auto* candidate : view.findChildren<QPushButton*>()) {
            if (candidate->isVisible() && candidate->text() == text) return candidate;
        }
        return nullptr;
    }
    bool shows(const QString& text) const {
        for (const auto* label : view.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == text) return true;
        }
        return false;
    }
    SystemAudioOutputPicker& picker() const { return *view.findChild<SystemAudioOutputPicker*>(); }

    // The application comes before the page, which is a member too.
    QApplication& application = testing_support::qtApplication();
    SimulatedSystem system;
    std::shared_ptr<QtMainExecutor> mainExecutor = std::make_shared<QtMainExecutor>();
    std::shared_ptr<SystemControlService> service = std::make_shared<SystemControlService>(
        std::make_shared<SimulatedSystemRoutingBackend>(system, "Audio output"),
        std::make_shared<SimulatedWiFiPowerBackend>(system), mainExecutor, std::make_shared<SerialThreadExecutor>(),
        std::make_shared<SerialThreadExecutor>());
    testing_support::RecordingWorkspaceClient workspace;
    ComponentRegistry owners;
    ActionDispatcher dispatcher{workspace, owners};
    SystemStatusView view{{.dispatcher = dispatcher, .systemControls = service.get()}};
};

TEST_F(SystemStatusViewTest, PickingAnOutputShowsItOnceTheServiceHasSwitched) {
    view.show();
    ASSERT_TRUE(processEventsUntil([&] { return picker().isEnabled(); }));
    EXPECT_EQ(picker().text(), "Speakers");
    const auto actions = picker().menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    // Plain text: the "&" is shown, not taken as a mnemonic.
    EXPECT_EQ(actions[1]->text(), "Tom && Jerry");
    EXPECT_FALSE(actions[0]->isEnabled());

    actions[1]->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return picker().text() == "Tom && Jerry"; }));
    EXPECT_EQ(system.state().audio.outputDevice, "Tom & Jerry");
}

TEST_F(SystemStatusViewTest, WiFiSwitchesOffAndOn) {
    view.show();
    ASSERT_TRUE(processEventsUntil([&] { return button("Turn off Wi-Fi") && button("Turn off Wi-Fi")->isEnabled(); }));
    EXPECT_TRUE(shows("On"));
    button("Turn off Wi-Fi")->click();
    ASSERT_TRUE(processEventsUntil([&] { return button("Turn on Wi-Fi") && button("Turn on Wi-Fi")->isEnabled(); }));
    EXPECT_EQ(system.state().network.wifiPowered, false);
    button("Turn on Wi-Fi")->click();
    EXPECT_TRUE(processEventsUntil([&] { return button("Turn off Wi-Fi") != nullptr; }));
    EXPECT_EQ(system.state().network.wifiPowered, true);
}

TEST_F(SystemStatusViewTest, RetryAfterAFailedStartReadsAgainAndRestartsTheBackend) {
    service->stop();
    system.update([](SimulatedSystemState& state) { state.network.wifiPowered.reset(); });
    service->start();
    view.show();
    ASSERT_TRUE(processEventsUntil([&] { return shows("No Wi-Fi adapter is available.") && button("Retry"); }));
    EXPECT_TRUE(shows("Unavailable"));

    // Back without a word from the stopped monitoring: only the retry finds it.
    system.update([](SimulatedSystemState& state) { state.network.wifiPowered = true; });
    button("Retry")->click();
    EXPECT_TRUE(
        processEventsUntil([&] { return button("Turn off Wi-Fi") && !shows("No Wi-Fi adapter is available."); }));
}

}  // namespace
}  // namespace nimbrel
