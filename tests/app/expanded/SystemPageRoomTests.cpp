// The System page in the room the island's panel gives it on a 1920 × 1080 screen without a camera
// housing, at the default size: what its controls show of themselves while both system controls are
// unavailable, and with the custom timer's editor open.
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

// Controls whose monitoring cannot start, as when the sound server or the network manager is not there.
class UnmonitoredAudio final : public SystemAudioRoutingBackend {
public:
    SystemControlResult<SystemAudioRoutingSnapshot> start(SystemControlEventHandler) override { return failure; }
    void stop() override {}
    SystemControlResult<SystemAudioRoutingSnapshot> snapshot() override { return failure; }
    SystemControlResult<SystemAudioRoutingSnapshot> selectOutput(const std::string&) override { return failure; }

    static constexpr SystemControlFailure failure = SystemControlFailure::monitoringUnavailable;
};

class UnmonitoredWiFi final : public SystemWiFiPowerBackend {
public:
    SystemControlResult<SystemWiFiPowerSnapshot> start(SystemControlEventHandler) override { return failure; }
    void stop() override {}
    SystemControlResult<SystemWiFiPowerSnapshot> snapshot() override { return failure; }
    SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool) override { return failure; }

    static constexpr SystemControlFailure failure = SystemControlFailure::monitoringUnavailable;
};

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
        owners.provide<SystemControlsTarget>(service);
        service->start();
        settleControls();
        hub.setBluetooth({SystemSourcePhase::disabled, std::nullopt});
        hub.setVolume({SystemSourcePhase::unavailable, std::nullopt});
        timer->start();
        main.runUntilIdle();
        environment.systemStatusHub = &hub;
        environment.systemControls = service.get();
        environment.timerHub = &timer->hub();
        store->startConsuming();
        store->apply(HUDInput::activate());
        store->apply(HUDInput::clickActivated());
        main.runUntilIdle();
        window.resize(static_cast<int>(frames.value().panel.width), static_cast<int>(frames.value().panel.height));
        view = new ExpandedHUDView(environment, binding(), &window);
        window.show();
        navigation.selectPage(HUDPage::system);
        settle();
    }
    ~SystemPageRoomTest() override {
        delete view;
        service->stop();
        store->stop();
        main.runUntilIdle();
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
    std::shared_ptr<SystemControlService> service = std::make_shared<SystemControlService>(
        std::make_shared<UnmonitoredAudio>(), std::make_shared<UnmonitoredWiFi>(), serviceMain, worker, worker);
    SystemStatusHub hub;
    testing_support::ScratchFolder folder;
    std::shared_ptr<TimerSource> timer = TimerSource::create(
        time, wall, std::make_shared<TimerPersistence>(folder.path(), testing_support::localFileWriter()), main);
    ObservableValue<HUDFrames> frames{screenFrames()};
    ExpandedHUDEnvironment environment{*store, appearance, dispatcher, navigation, clock, continuous, wall, main};
    QWidget window;
    ExpandedHUDView* view = nullptr;
};

TEST_F(SystemPageRoomTest, EveryControlShowsWhileBothControlsAreUnavailable) {
    ASSERT_NE(button("Retry"), nullptr) << "the controls' failure shows";
    ASSERT_NE(button("Custom timer"), nullptr);
    expectShown(controls(page()));
}

TEST_F(SystemPageRoomTest, TheOpenedTimerEditorShowsWhole) {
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
