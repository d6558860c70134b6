// The System page in the room the island's panel gives it on a 1920 × 1080 screen without a camera
// housing, at the default size: what its controls show of themselves beside a control's failure notice
// (both controls out of reach; the sound server out of reach and no Wi-Fi adapter; sound working without
// a Wi-Fi adapter and one headset connected, or two), and with the custom timer's editor open.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>

#include "app/expanded/ExpandedHUDLayout.h"
#include "app/expanded/ExpandedHUDView.h"
#include "app/expanded/HUDPager.h"
#include "app/expanded/SystemTimerDurationEditor.h"
#include "app/shell/TimerPersistence.h"
#include "app/sources/SystemStatusHub.h"
#include "app/sources/TimerSource.h"
#include "app/system/SystemControlService.h"
#include "core/display/DisplaySnapshot.h"
#include "core/display/HUDDesignSizes.h"
#include "core/display/WindowFrameCalculator.h"
#include "tests/app/expanded/ExpandedEnvironmentFixture.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// A control that reads the same at every look and whose writes change nothing.
template <typename Backend, typename Snapshot>
class FixedReading : public Backend {
public:
    explicit FixedReading(SystemControlResult<Snapshot> reading) : reading_(std::move(reading)) {}
    SystemControlResult<Snapshot> start(SystemControlEventHandler) override { return reading_; }
    void stop() override {}
    SystemControlResult<Snapshot> snapshot() override { return reading_; }

protected:
    SystemControlResult<Snapshot> reading_;
};

class FixedAudio final : public FixedReading<SystemAudioRoutingBackend, SystemAudioRoutingSnapshot> {
public:
    using FixedReading::FixedReading;
    SystemControlResult<SystemAudioRoutingSnapshot> selectOutput(const std::string&) override { return reading_; }
};

class FixedWiFi final : public FixedReading<SystemWiFiPowerBackend, SystemWiFiPowerSnapshot> {
public:
    using FixedReading::FixedReading;
    SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool) override { return reading_; }
};

// What the page is shown with: the two controls' readings and the status hub's headset and volume.
struct PageState {
    const char* name;
    SystemControlResult<SystemAudioRoutingSnapshot> audio;
    SystemControlResult<SystemWiFiPowerSnapshot> wifi;
    SystemStatusHub::BluetoothSnapshot bluetooth;
    SystemStatusHub::VolumeSnapshot volume;
};

// The sound server and the network manager out of reach, the Bluetooth source off.
PageState unreachable() {
    return {"Unreachable",
            SystemControlFailure::monitoringUnavailable,
            SystemControlFailure::monitoringUnavailable,
            {SystemSourcePhase::disabled, std::nullopt},
            {SystemSourcePhase::unavailable, std::nullopt}};
}

// Sound playing on the speakers, no Wi-Fi adapter, a headset connected.
PageState withoutWiFi() {
    std::vector<BluetoothAudioContent> headset{
        {.deviceName = "Studio Headphones",
         .symbolName = "headphones",
         .battery = BluetoothBatteryLevels(72, std::nullopt, std::nullopt, std::nullopt)}};
    return {
        "WithoutWiFi",
        SystemAudioRoutingSnapshot{{{.id = "speakers", .name = "Speakers", .isSelected = true, .isSelectable = true}},
                                   "speakers"},
        SystemControlFailure::noWiFiInterface,
        {SystemSourcePhase::ready, std::move(headset)},
        {SystemSourcePhase::ready, VolumeContent{.level = 0.5}}};
}

// The sound server out of reach and no Wi-Fi adapter: two notices that say different things.
PageState differentFailures() {
    return {"DifferentFailures",
            SystemControlFailure::monitoringUnavailable,
            SystemControlFailure::noWiFiInterface,
            {SystemSourcePhase::disabled, std::nullopt},
            {SystemSourcePhase::unavailable, std::nullopt}};
}

// As without Wi-Fi, with a second headset connected: the headset block says "+1 more" below.
PageState moreHeadsets() {
    PageState state = withoutWiFi();
    state.name = "MoreHeadsets";
    state.bluetooth.value->push_back({.deviceName = "Travel Earbuds", .symbolName = "earbuds"});
    return state;
}

HUDFrames screenFrames() {
    DisplaySnapshot screen;
    screen.frame = {0, 0, 1920, 1080};
    screen.visibleFrame = screen.frame;
    screen.isPrimary = true;
    return WindowFrameCalculator::frames(screen, HUDDesignSizes::island(1));
}

class SystemPageRoomTest : public ExpandedEnvironmentFixture {
protected:
    SystemPageRoomTest() {
        timer->start();
        store->startConsuming();
        store->apply(HUDInput::activate());
        store->apply(HUDInput::clickActivated());
        main.runUntilIdle();
        environment.systemStatusHub = &hub;
        environment.timerHub = &timer->hub();
        window.resize(static_cast<int>(frames.value().panel.width), static_cast<int>(frames.value().panel.height));
        window.show();
    }
    ~SystemPageRoomTest() override {
        delete view;
        if (service) service->stop();
        store->stop();
        main.runUntilIdle();
    }

    // Shows the System page on controls and a hub in `state`.
    void show(const PageState& state) {
        service = std::make_shared<SystemControlService>(std::make_shared<FixedAudio>(state.audio),
                                                         std::make_shared<FixedWiFi>(state.wifi), serviceMain, worker,
                                                         worker);
        owners.provide<SystemControlsTarget>(service);
        service->start();
        settleControls();
        hub.setBluetooth(state.bluetooth);
        hub.setVolume(state.volume);
        environment.systemControls = service.get();
        view = new ExpandedHUDView(environment, binding(), &window);
        view->show();
        navigation.selectPage(HUDPage::system);
        settle();
    }

    ExpandedLayoutBinding binding() {
        return {.frames = ObservableReader(frames),
                .renderedExpandedGlobal = [this] { return frames.value().expanded; },
                .publishHeight = [](double) {}};
    }
    // Runs the controls' reads and their answers until none is left.
    void settleControls() {
        for (int turn = 0; turn < 100; ++turn) {
            if (worker->runUntilIdle() + serviceMain->runUntilIdle() == 0) return;
        }
    }
    // Lets the page's layout, the control states and the pager's motion come to rest.
    void settle() {
        for (int round = 0; round < 5; ++round) {
            settleControls();
            main.runUntilIdle();
            QApplication::processEvents();
            for (int frame = 0; frame < 1200 && clock.hasMovingValues(); ++frame)
                clock.advance(1.0 / 120);
        }
    }
    QWidget& page() const { return *view->pager().pageView(HUDPage::system); }
    // The shown controls of the page or of a part of it.
    std::vector<QWidget*> controls(const QWidget& within) const {
        std::vector<QWidget*> found;
        for (QWidget* child : within.findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(child) != nullptr ||
                                 qobject_cast<QAbstractSlider*>(child) != nullptr;
            if (control && child->isVisible()) found.push_back(child);
        }
        return found;
    }
    // The part of the island where the page shows: above the band of the page dots.
    QRect visibleArea() const {
        return {0, 0, view->width(), view->height() - static_cast<int>(ExpandedHUDLayout::bottomPadding)};
    }
    QRect inIsland(const QWidget& widget) const { return {widget.mapTo(view, QPoint(0, 0)), widget.size()}; }
    void expectShown(const std::vector<QWidget*>& shown) const {
        ASSERT_FALSE(shown.empty());
        for (const QWidget* control : shown) {
            EXPECT_TRUE(visibleArea().contains(inIsland(*control)))
                << control->metaObject()->className() << " \"" << control->accessibleName().toStdString()
                << "\" lies at y " << inIsland(*control).y() << ", " << control->height() << " tall, in an area "
                << visibleArea().height() << " tall";
        }
    }
    QAbstractButton* button(const QString& name) const {
        for (auto* candidate : page().findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && candidate->accessibleName() == name) return candidate;
        }
        return nullptr;
    }

    std::shared_ptr<ManualExecutor> serviceMain = std::make_shared<ManualExecutor>();
    std::shared_ptr<ManualExecutor> worker = std::make_shared<ManualExecutor>();
    std::shared_ptr<SystemControlService> service;
    SystemStatusHub hub;
    testing_support::ScratchFolder folder;
    std::shared_ptr<TimerSource> timer = TimerSource::create(
        time, wall, std::make_shared<TimerPersistence>(folder.path(), testing_support::localFileWriter()), main);
    ObservableValue<HUDFrames> frames{screenFrames()};
    ExpandedHUDEnvironment environment{*store, appearance, dispatcher, navigation, clock, continuous, wall, main};
    QWidget window;
    ExpandedHUDView* view = nullptr;
};

class SystemPageStatesTest : public SystemPageRoomTest, public ::testing::WithParamInterface<PageState> {};

TEST_P(SystemPageStatesTest, EveryControlShowsBesideAFailureNotice) {
    show(GetParam());
    ASSERT_NE(button("Retry"), nullptr) << "a control's failure shows";
    ASSERT_NE(button("Custom timer"), nullptr);
    expectShown(controls(page()));
}

INSTANTIATE_TEST_SUITE_P(States, SystemPageStatesTest,
                         ::testing::Values(unreachable(), withoutWiFi(), differentFailures(), moreHeadsets()),
                         [](const ::testing::TestParamInfo<PageState>& state) {
                             return std::string(state.param.name);
                         });

TEST_F(SystemPageRoomTest, TheOpenedTimerEditorShowsWhole) {
    show(unreachable());
    QAbstractButton* custom = button("Custom timer");
    ASSERT_NE(custom, nullptr);
    custom->click();
    settle();
    const auto* editor = page().findChild<SystemTimerDurationEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(button("Start timer"), nullptr);
    EXPECT_TRUE(visibleArea().contains(inIsland(*editor)));
    expectShown(controls(*editor));
}

}  // namespace
}  // namespace nimbrel
