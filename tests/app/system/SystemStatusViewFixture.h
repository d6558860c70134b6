#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ActionTargets.h"
#include "app/shell/ComponentRegistry.h"
#include "app/sources/SystemStatusHub.h"
#include "app/system/SystemControlService.h"
#include "app/system/SystemStatusView.h"
#include "core/time/ManualTimeSource.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/simulated/SimulatedSystemControlBackends.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {

// What the System page asks of the program's owners, written down in order: volume levels and mute
// toggles, the desktop's settings and the program's settings tabs.
class RecordingSystemPageTargets final : public VolumeActionTarget,
                                         public PermissionCenterTarget,
                                         public SettingsWindowTarget {
public:
    std::vector<std::string> calls;
    // Whether the desktop has a settings application.
    bool desktopSettings = true;

    bool isEnabled() const override { return true; }
    std::optional<bool> lastOutputIsAvailable() const override { return true; }
    void setVolume(double level) override;
    void toggleMute() override { calls.emplace_back("toggle mute"); }
    void requestCalendarAccess() override {}
    void openSystemSettings() override { calls.emplace_back("desktop settings"); }
    bool canOpenSystemSettings() const override { return desktopSettings; }
    void showSettings(std::optional<SettingsTab> tab) override;
    void showSetting(SettingsTab tab, const std::string& control) override;
};

// A Wi-Fi backend over the simulated system whose next power writes fail unconfirmed.
class UnconfirmedWiFiPowerBackend final : public SystemWiFiPowerBackend {
public:
    explicit UnconfirmedWiFiPowerBackend(SimulatedSystem& system) : simulated_(system) {}

    SystemControlResult<SystemWiFiPowerSnapshot> start(SystemControlEventHandler onEvent) override {
        return simulated_.start(std::move(onEvent));
    }
    void stop() override { simulated_.stop(); }
    SystemControlResult<SystemWiFiPowerSnapshot> snapshot() override { return simulated_.snapshot(); }
    SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool on) override;

    std::atomic<int> failingWrites = 0;

private:
    SimulatedWiFiPowerBackend simulated_;
};

// The System page over a started service on the simulated system's outputs ("Speakers", "Tom & Jerry")
// and Wi-Fi, a status hub the test writes, and the recording owners.
class SystemStatusViewTest : public ::testing::Test {
protected:
    SystemStatusViewTest();
    ~SystemStatusViewTest() override;

    // The page, built on first use (after the test has set the hub and the preferences it starts from).
    SystemStatusView& view();
    SystemStatusView::Environment environment(const HUDPreferencesModel* shownPreferences);
    template <typename Widget>
    Widget& child() {
        auto* const found = view().findChild<Widget*>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // A shown widget of that type whose accessible name is `name`.
    template <typename Widget>
    Widget* shown(const QString& name) {
        for (auto* candidate : view().findChildren<Widget*>()) {
            if (candidate->isVisible() && candidate->accessibleName() == name) return candidate;
        }
        return nullptr;
    }
    bool showsText(const QString& text);
    // Shows the page and waits until the Wi-Fi control has been read again for it, so that a write
    // the test asks for is not overtaken by that read.
    [[nodiscard]] bool pageRefreshed();

    // The application comes before the page, which is a member too.
    QApplication& application = testing_support::qtApplication();
    testing_support::FakeSystemAppearance systemAppearance;
    AppearanceModel appearance{systemAppearance};
    FrameClock frames;
    ManualTimeSource continuousClock;
    SimulatedSystem system;
    std::shared_ptr<UnconfirmedWiFiPowerBackend> wifiBackend;
    std::shared_ptr<QtMainExecutor> mainExecutor = std::make_shared<QtMainExecutor>();
    std::shared_ptr<SystemControlService> service;
    testing_support::RecordingWorkspaceClient workspace;
    std::shared_ptr<RecordingSystemPageTargets> owners = std::make_shared<RecordingSystemPageTargets>();
    ComponentRegistry registry;
    ActionDispatcher dispatcher{workspace, registry};
    SystemStatusHub hub;
    HUDPreferencesModel preferences;
    bool withPreferences = false;

private:
    std::unique_ptr<SystemStatusView> view_;
};

}  // namespace nimbrel
