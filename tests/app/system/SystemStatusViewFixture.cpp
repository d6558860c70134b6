/*
 * Sets up the System page over a control service and a simulated system, so that tests can drive
 * the page and check what reaches the system or its owners. The constructor fills in the outputs,
 * registers the service and the recording owners, and waits until both controls are ready. The
 * page is built on the first call of view(), with the preferences chosen by then. On the way out
 * it goes before the service stops, because it holds a plain pointer to it.
 */
#include "tests/app/system/SystemStatusViewFixture.h"

#include <QLabel>

#include "platform/executors/SerialThreadExecutor.h"

namespace nimbrel {

void RecordingSystemPageTargets::setVolume(double level) {
    // The level is written with six decimals, so 0.5625 is recorded as "set 0.562500".
    calls.push_back("set " + std::to_string(level));
}

void RecordingSystemPageTargets::showSettings(std::optional<SettingsTab> tab) {
    calls.push_back(tab == SettingsTab::sources ? "sources settings" : "settings");
}

void RecordingSystemPageTargets::showSetting(SettingsTab tab, const std::string& control) {
    showSettings(tab);
    // showSettings has just added the entry for the tab, so extending the last one keeps a single
    // record per request, such as "sources settings at timerEnabled".
    calls.back() += " at " + control;
}

SystemControlResult<SystemWiFiPowerSnapshot> UnconfirmedWiFiPowerBackend::setPower(bool on) {
    // A failing write returns before the simulated system is touched, so its power stays as it
    // was. With the counter at 1 the first write fails and the next goes through.
    if (failingWrites > 0) {
        --failingWrites;
        return SystemControlFailure::operationFailed;
    }
    return simulated_.setPower(on);
}

SystemStatusViewTest::SystemStatusViewTest() {
    system.update([](SimulatedSystemState& state) {
        state.audio.outputs = {"Speakers", "Tom & Jerry"};
        state.audio.outputDevice = "Speakers";
    });
    wifiBackend = std::make_shared<UnconfirmedWiFiPowerBackend>(system);
    service = std::make_shared<SystemControlService>(
        std::make_shared<SimulatedSystemRoutingBackend>(system, "Audio output"), wifiBackend, mainExecutor,
        std::make_shared<SerialThreadExecutor>(), std::make_shared<SerialThreadExecutor>());
    registry.provide<SystemControlsTarget>(service);
    registry.provide<VolumeActionTarget>(owners);
    registry.provide<PermissionCenterTarget>(owners);
    registry.provide<SettingsWindowTarget>(owners);
    service->start();
    // The controls start on their workers; the page's own refresh comes after.
    EXPECT_TRUE(testing_support::processEventsUntil([this] {
        return service->audio().value().phase == SystemControlPhase::ready() &&
               service->wifi().value().phase == SystemControlPhase::ready();
    }));
}

SystemStatusViewTest::~SystemStatusViewTest() {
    view_.reset();
    service->stop();
}

SystemStatusView::Environment SystemStatusViewTest::environment(const HUDPreferencesModel* shownPreferences) {
    return {.appearance = appearance,
            .frames = frames,
            .continuousClock = continuousClock,
            .dispatcher = dispatcher,
            .hub = &hub,
            .systemControls = service.get(),
            .preferences = shownPreferences};
}

SystemStatusView& SystemStatusViewTest::view() {
    if (!view_) {
        view_ = std::make_unique<SystemStatusView>(environment(withPreferences ? &preferences : nullptr));
        view_->resize(420, 600);
        view_->show();
    }
    return *view_;
}

bool SystemStatusViewTest::pageRefreshed() {
    bool loading = false;
    bool refreshed = false;
    // The observer is in place before the page is built, so the loading phase cannot slip by. The
    // control is ready beforehand, hence ready counts only after loading. Call this before
    // anything else builds the page.
    const Subscription watch = service->wifi().addObserver([&](const SystemWiFiControlState& state) {
        if (state.phase == SystemControlPhase::loading()) loading = true;
        if (loading && state.phase == SystemControlPhase::ready()) refreshed = true;
    });
    view();
    return testing_support::processEventsUntil([&] { return refreshed; });
}

bool SystemStatusViewTest::showsText(const QString& text) {
    for (const auto* label : view().findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text) return true;
    }
    return false;
}

}  // namespace nimbrel
