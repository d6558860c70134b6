// The System page in the room the island's panel gives it on a 1920 × 1080 screen without a camera
// housing, on a laptop on its adapter, at the default size: what its controls show of themselves beside a
// control's failure notice (both controls out of reach; the sound server out of reach and no Wi-Fi
// adapter; sound working without a Wi-Fi adapter and one headset connected, or two), and with the custom
// timer's editor open; the keyboard's way round it with the focus ring on each control; and at the
// smallest size, where it cannot fit, its fades and the keyboard's way through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "app/design/EdgeFadeView.h"
#include "app/design/FocusRingView.h"
#include "app/expanded/ExpandedHUDLayout.h"
#include "app/expanded/ExpandedHUDView.h"
#include "app/expanded/HUDPager.h"
#include "app/expanded/PageDotsView.h"
#include "app/expanded/PageScrollView.h"
#include "app/expanded/SystemTimerDurationEditor.h"
#include "app/shell/TimerPersistence.h"
#include "app/sources/SystemStatusHub.h"
#include "app/sources/TimerSource.h"
#include "app/system/SystemControlService.h"
#include "core/display/DisplaySnapshot.h"
#include "core/display/HUDDesignSizes.h"
#include "core/display/WindowFrameCalculator.h"
#include "tests/app/expanded/ExpandedEnvironmentFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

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

// A Wi-Fi adapter that turns on and off as asked.
class SwitchingWiFi final : public FixedReading<SystemWiFiPowerBackend, SystemWiFiPowerSnapshot> {
public:
    using FixedReading::FixedReading;
    SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool on) override {
        reading_ = SystemWiFiPowerSnapshot{.power = on ? SystemWiFiPower::on : SystemWiFiPower::off, .canToggle = true};
        return reading_;
    }
};

// What the page is shown with: the two controls' readings and the status hub's headset and volume.
struct PageState {
    const char* name;
    SystemControlResult<SystemAudioRoutingSnapshot> audio;
    SystemControlResult<SystemWiFiPowerSnapshot> wifi;
    SystemStatusHub::BluetoothSnapshot bluetooth;
    SystemStatusHub::VolumeSnapshot volume;
    // A laptop on its adapter: the power tile reads its charge above "On power adapter".
    SystemStatusHub::PowerSnapshot power{
        SystemSourcePhase::ready, SystemPowerStatus{.hasBattery = true, .isOnACPower = true, .batteryPercent = 80}};
    // The Wi-Fi adapter turns as asked, from the reading above.
    bool wifiSwitches = false;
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

// Both notices of different failures, the two headsets and the battery.
PageState twoNoticesAndHeadsets() {
    PageState state = differentFailures();
    state.name = "TwoNoticesAndHeadsets";
    state.bluetooth = moreHeadsets().bluetooth;
    return state;
}

HUDFrames screenFrames(double sizeScale) {
    DisplaySnapshot screen;
    screen.frame = {0, 0, 1920, 1080};
    screen.visibleFrame = screen.frame;
    screen.isPrimary = true;
    return WindowFrameCalculator::frames(screen, HUDDesignSizes::island(sizeScale));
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
    }
    ~SystemPageRoomTest() override {
        delete view;
        if (service) service->stop();
        store->stop();
        main.runUntilIdle();
    }

    // Shows the System page on controls and a hub in `state`, at the size scale `sizeScale`.
    void show(const PageState& state, double sizeScale = 1) {
        setSizeScale(sizeScale);
        frames.set(screenFrames(sizeScale));
        window.resize(static_cast<int>(frames.value().panel.width), static_cast<int>(frames.value().panel.height));
        window.show();
        std::shared_ptr<SystemWiFiPowerBackend> wifi;
        if (state.wifiSwitches) {
            wifi = std::make_shared<SwitchingWiFi>(state.wifi);
        } else {
            wifi = std::make_shared<FixedWiFi>(state.wifi);
        }
        service = std::make_shared<SystemControlService>(std::make_shared<FixedAudio>(state.audio), wifi, serviceMain,
                                                         worker, worker);
        owners.provide<SystemControlsTarget>(service);
        service->start();
        settleControls();
        hub.setBluetooth(state.bluetooth);
        hub.setVolume(state.volume);
        hub.setPower(state.power);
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
    PageScrollView& scrollView() const { return *qobject_cast<PageScrollView*>(page().parentWidget()); }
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
    void activate() {
        window.activateWindow();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return QApplication::activeWindow() == &window; }));
    }
    // A key pressed and let go on the focused widget, as the window system delivers it.
    void pressKey(int key) {
        QWidget* const target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier,
                          key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(target, &release);
        settle();
    }
    void pressTab() { pressKey(Qt::Key_Tab); }
    const FocusRingView& ring() const { return *view->findChild<FocusRingView*>(); }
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
    ObservableValue<HUDFrames> frames{screenFrames(1)};
    ExpandedHUDEnvironment environment{*store, appearance, dispatcher, navigation, clock, continuous, wall, main};
    QWidget window;
    ExpandedHUDView* view = nullptr;
};

class SystemPageStatesTest : public SystemPageRoomTest, public ::testing::WithParamInterface<PageState> {};

TEST_P(SystemPageStatesTest, EveryControlShowsBesideAFailureNotice) {
    show(GetParam());
    ASSERT_NE(button("Retry"), nullptr) << "a control's failure shows";
    ASSERT_NE(button("Custom timer"), nullptr);
    EXPECT_FALSE(scrollView().scrolls()) << "the page fits its room, so no edge fades";
    expectShown(controls(page()));
}

INSTANTIATE_TEST_SUITE_P(States, SystemPageStatesTest,
                         ::testing::Values(unreachable(), withoutWiFi(), differentFailures(), moreHeadsets(),
                                           twoNoticesAndHeadsets()),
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

// Tab goes round the page's controls and never rests on the panel itself, and each control it reaches
// shows the ring; a click takes the ring away, also from the control it focuses, and the next Tab brings
// it back. A control pressed with Space that gives way hands the focus, ring and all, to what takes its
// place.
TEST_F(SystemPageRoomTest, EveryControlTabReachesShowsTheRingUntilThePointerPresses) {
    show(withoutWiFi());
    activate();
    std::set<QWidget*> reached;
    const std::vector<QWidget*> shown = controls(page());
    QWidget* const dot = view->pageDots().button(HUDPage::system);
    for (std::size_t press = 0; press < 2 * shown.size(); ++press) {
        pressTab();
        QWidget* const focused = QApplication::focusWidget();
        ASSERT_TRUE(focused != nullptr && (page().isAncestorOf(focused) || focused == dot))
            << "Tab rested beside the page's controls and its dot";
        EXPECT_EQ(ring().ringedControl(), focused) << focused->accessibleName().toStdString();
        reached.insert(focused);
    }
    for (QWidget* control : shown) {
        if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) != 0) {
            EXPECT_TRUE(reached.contains(control))
                << "Tab reaches \"" << control->accessibleName().toStdString() << '"';
        }
    }

    auto* const slider = page().findChild<QAbstractSlider*>();
    ASSERT_NE(slider, nullptr);
    // The click as the window system delivers it: to the window, which hands it to the widget under it.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPointF at = slider->mapTo(&window, QPointF(slider->rect().center()));
        QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.windowHandle(), &event);
    }
    settle();
    EXPECT_EQ(QApplication::focusWidget(), slider) << "the click focuses the slider";
    EXPECT_EQ(ring().ringedControl(), nullptr) << "a click shows no ring";
    pressTab();
    EXPECT_NE(ring().ringedControl(), nullptr);
    EXPECT_EQ(ring().ringedControl(), QApplication::focusWidget());

    QAbstractButton* const custom = button("Custom timer");
    ASSERT_NE(custom, nullptr);
    for (int press = 0; press < 2 * static_cast<int>(shown.size()) && QApplication::focusWidget() != custom; ++press)
        pressTab();
    ASSERT_EQ(QApplication::focusWidget(), custom);
    pressKey(Qt::Key_Space);
    const auto* const editor = page().findChild<SystemTimerDurationEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isAncestorOf(QApplication::focusWidget())) << "the editor takes the focus";
    EXPECT_EQ(ring().ringedControl(), QApplication::focusWidget());
}

// Wi-Fi turned off and on again by keys: the switch gives way to the spinner, then to the power button,
// and back; the keyboard stays on the row all the way, so the second Space turns Wi-Fi on again (and
// starts no timer).
TEST_F(SystemPageRoomTest, WiFiTurnedOffAndOnByKeysKeepsTheFocusOnItsRow) {
    PageState state = withoutWiFi();
    state.wifi = SystemWiFiPowerSnapshot{.power = SystemWiFiPower::on, .canToggle = true};
    state.wifiSwitches = true;
    show(state);
    activate();
    QAbstractButton* const wifiSwitch = button("Wi-Fi");
    ASSERT_NE(wifiSwitch, nullptr);
    for (int press = 0; press < 30 && QApplication::focusWidget() != wifiSwitch; ++press)
        pressTab();
    ASSERT_EQ(QApplication::focusWidget(), wifiSwitch);

    // The press, with the adapter's answer still to come: the spinner holds the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(wifiSwitch, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(wifiSwitch, &release);
    serviceMain->runUntilIdle();
    QWidget* const waiting = QApplication::focusWidget();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(wifiSwitch->parentWidget()->isAncestorOf(waiting))
        << "the focus left the Wi-Fi row for \"" << waiting->accessibleName().toStdString() << '"';

    settle();
    QAbstractButton* const powerButton = button("Turn on Wi-Fi");
    ASSERT_NE(powerButton, nullptr) << "Wi-Fi did not turn off";
    EXPECT_EQ(QApplication::focusWidget(), powerButton);
    EXPECT_EQ(ring().ringedControl(), powerButton);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), wifiSwitch) << "Wi-Fi did not turn on again from the keyboard";
    EXPECT_EQ(timer->hub().snapshot().value().phase, TimerSnapshot::Phase::idle) << "a timer started";
}

// The ring stands outside the focused control, a line two points wide in the accent colour; where the
// system asks for more contrast, three.
TEST_F(SystemPageRoomTest, TheRingIsALineInTheAccentOutsideTheControlWiderWithIncreasedContrast) {
    show(unreachable());
    activate();
    pressTab();
    QAbstractButton* const custom = button("Custom timer");
    ASSERT_NE(custom, nullptr);
    custom->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(ring().ringedControl(), custom);
    // The accent-coloured pixels in the six beside the control's left edge, along its middle row.
    const auto lineWidth = [&] {
        const QImage island = view->grab().toImage();
        const QRect control = inIsland(*custom);
        int width = 0;
        for (int x = control.left() - 6; x < control.left(); ++x) {
            const QColor pixel = island.pixelColor(x, control.center().y());
            if (pixel.blue() > 128 && pixel.blue() > pixel.red() + 60) ++width;
        }
        return width;
    };
    EXPECT_EQ(lineWidth(), 2);
    system.changeOptions({.increaseContrast = true});
    settle();
    EXPECT_EQ(lineWidth(), 3);
}

// A page that the island cannot show whole at the smallest size.
class SystemPageCutTest : public SystemPageRoomTest {
protected:
    SystemPageCutTest() { show(twoNoticesAndHeadsets(), HUDDesignSizes::minSizeScale); }

    // Where the shown fades lie over the page.
    std::vector<QRect> fades() const {
        std::vector<QRect> shown;
        for (const EdgeFadeView* fade : scrollView().findChildren<EdgeFadeView*>(Qt::FindDirectChildrenOnly)) {
            if (fade->isVisible()) shown.push_back(fade->geometry());
        }
        return shown;
    }
    // The part of the page shown above the dots' band.
    int shownHeight() const { return scrollView().height() - static_cast<int>(ExpandedHUDLayout::bottomPadding); }
    // The control lies in the shown part of the page, clear of its fades.
    bool inView(const QWidget& control) const {
        const QRect area(control.mapTo(&scrollView(), QPoint(0, 0)), control.size());
        const std::vector<QRect> shown = fades();
        return area.top() >= 0 && area.bottom() < shownHeight() &&
               std::none_of(shown.begin(), shown.end(), [&](const QRect& fade) { return fade.intersects(area); });
    }
};

TEST_F(SystemPageCutTest, TheCutEdgeFadesWhereMoreFollows) {
    ASSERT_TRUE(scrollView().scrolls()) << "the page is taller than the room";
    const int width = scrollView().width();
    EXPECT_EQ(fades(), (std::vector<QRect>{{0, shownHeight() - EdgeFadeView::reach(HUDDesignSizes::minSizeScale), width,
                                            EdgeFadeView::reach(HUDDesignSizes::minSizeScale)}}))
        << "at the top, the bottom edge fades";
    scrollView().scrollTo(scrollView().maximumOffset() / 2);
    EXPECT_EQ(fades().size(), 2U) << "midway, both edges fade";
    scrollView().scrollTo(scrollView().maximumOffset());
    EXPECT_EQ(fades(), (std::vector<QRect>{{0, 0, width, EdgeFadeView::reach(HUDDesignSizes::minSizeScale)}}))
        << "at the end, the last control ends unfaded";
}

TEST_F(SystemPageCutTest, TabBringsEachControlIntoViewClearOfTheFades) {
    ASSERT_TRUE(scrollView().scrolls());
    activate();
    std::set<QWidget*> reached;
    const std::vector<QWidget*> shown = controls(page());
    for (std::size_t press = 0; press < 3 * shown.size() + 5; ++press) {
        pressTab();
        QWidget* const focused = QApplication::focusWidget();
        if (focused == nullptr || !page().isAncestorOf(focused)) continue;
        reached.insert(focused);
        EXPECT_TRUE(inView(*focused)) << focused->metaObject()->className() << " \""
                                      << focused->accessibleName().toStdString() << "\" lies at y "
                                      << focused->mapTo(&scrollView(), QPoint(0, 0)).y() << " in a shown part "
                                      << shownHeight() << " tall";
    }
    for (QWidget* control : shown) {
        if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) != 0) {
            EXPECT_TRUE(reached.contains(control))
                << "Tab reaches \"" << control->accessibleName().toStdString() << '"';
        }
    }
}

}  // namespace
}  // namespace nimbrel
