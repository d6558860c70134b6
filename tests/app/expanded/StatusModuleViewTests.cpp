/*
 * Real status widgets are built here and examined through their layouts, their accessibility
 * interfaces and their buttons. An action goes from a view or the timer model into the
 * ActionDispatcher, which reaches the recording targets registered in the ComponentRegistry, and
 * the tests read the requests back as strings. Preferences and size scale are changed while a view
 * exists, to check that it follows them. Such a change can alter which widgets the layout holds,
 * so the tests fetch the parts again after it instead of keeping old pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/IslandIconButton.h"
#include "app/design/IslandPillButton.h"
#include "app/expanded/CapsuleBadgeView.h"
#include "app/expanded/ConnectivityView.h"
#include "app/expanded/FocusView.h"
#include "app/expanded/HUDBar.h"
#include "app/expanded/ModuleRowView.h"
#include "app/expanded/PowerView.h"
#include "app/expanded/SystemTimerDurationEditor.h"
#include "app/expanded/TimerMinutesValueView.h"
#include "app/expanded/TimerView.h"
#include "app/expanded/VolumeView.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/system/CustomTimerModel.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

// Stands in for the volume control and writes down each request in order. Both availability
// answers are true, so these tests cover only a control that can be used.
class RecordingVolume final : public VolumeActionTarget {
public:
    std::vector<std::string> calls;

    bool isEnabled() const override { return true; }
    std::optional<bool> lastOutputIsAvailable() const override { return true; }
    // std::to_string writes six decimals, so a level of 0.5625 is recorded as "set 0.562500".
    void setVolume(double level) override { calls.push_back("set " + std::to_string(level)); }
    void toggleMute() override { calls.push_back("toggle mute"); }
};

// Only starting is recorded, since the editor asks for nothing else; the other actions are there
// to satisfy the interface.
class RecordingTimerTarget final : public TimerActionTarget {
public:
    std::vector<std::string> calls;
    // A test clears this to have a start refused.
    bool available = true;

    bool actionsAvailable() const override { return available; }
    void startTimer(Duration total) override { calls.push_back("start " + std::to_string(total.wholeSeconds())); }
    void pauseTimer() override {}
    void resumeTimer() override {}
    void cancelTimer() override {}
    void extendTimer(Duration) override {}
};

// Joins the recording targets, the dispatcher and the preferences for all the view tests. The
// targets are held by shared_ptr, so a test can still read their calls after handing them to the
// registry.
class StatusModuleViewTest : public ExpandedViewFixture {
protected:
    StatusModuleViewTest() {
        // Registered under the interface type, not the recording class, because that is the type
        // under which the targets are looked up.
        owners.provide<VolumeActionTarget>(volume);
        owners.provide<TimerActionTarget>(timer);
    }

    // Hands out pointers to the fixture's own dispatcher and preferences, so a view built from it
    // must not outlive the test.
    ModuleViewEnvironment environment() { return {appearance, &dispatcher, &preferences}; }

    // Changes pile up in the one schema: a setting made by an earlier call in the same test still
    // holds unless the next call sets it back.
    void applyPreferences(const std::function<void(SettingsSchema&)>& change) {
        change(schema);
        preferences.apply(schema);
    }

    // The children of the widget's layout that are widgets, in order.
    static std::vector<QWidget*> parts(const QWidget& view) {
        // The view must have a layout. Spacers and nested layouts give a null widget and are
        // skipped, so the indices count widgets only. Fetch the list again after a preference
        // change, as its members and their positions may differ.
        std::vector<QWidget*> widgets;
        for (int i = 0; i < view.layout()->count(); ++i) {
            if (QWidget* part = view.layout()->itemAt(i)->widget()) widgets.push_back(part);
        }
        return widgets;
    }

    testing_support::RecordingWorkspaceClient workspace;
    ComponentRegistry owners;
    std::shared_ptr<RecordingVolume> volume = std::make_shared<RecordingVolume>();
    std::shared_ptr<RecordingTimerTarget> timer = std::make_shared<RecordingTimerTarget>();
    // Refers to the workspace and the registry, which are therefore declared above it.
    ActionDispatcher dispatcher{workspace, owners};
    SettingsSchema schema;
    HUDPreferencesModel preferences;
};

TEST_F(StatusModuleViewTest, TheRowPicksEachStatusContentsView) {
    const auto body = [&](HUDContent content) {
        ModuleRowView row(environment(), EventBuilder{.content = std::move(content)}.build());
        // The class name belongs to the static meta-object, so the pointer stays valid after the
        // row is destroyed on return.
        return row.moduleBody()->metaObject()->className();
    };
    EXPECT_STREQ(body(VolumeContent{.level = 0.5}), "nimbrel::VolumeView");
    EXPECT_STREQ(body(PowerContent{}), "nimbrel::PowerView");
    EXPECT_STREQ(body(ConnectivityContent{}), "nimbrel::ConnectivityView");
    EXPECT_STREQ(body(TimerContent{}), "nimbrel::TimerView");
    EXPECT_STREQ(body(FocusContent{.name = "Work"}), "nimbrel::FocusView");
}

// The content stays at 0.5 and muted throughout, as nothing feeds the recorded requests back. Both
// steps therefore start from 0.5 and move by a sixteenth, to 0.5625 and 0.4375, and only the first
// one asks to unmute.
TEST_F(StatusModuleViewTest, VolumeIsOneAdjustableElementWhoseGesturesUnmuteOnceThenSetTheLevel) {
    VolumeView view(environment(), {.level = 0.5, .isMuted = true, .deviceName = "Desk"});
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(element, nullptr);
    // No children: a screen reader meets one element and not the label and the bar separately.
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->text(QAccessible::Name), "Volume");
    EXPECT_EQ(element->text(QAccessible::Value), "Muted");
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(volume->calls, (std::vector<std::string>{"toggle mute", "set 0.562500", "set 0.437500"}));

    // Without a level there is nothing to step from, so the adjusting action is not offered at
    // all.
    VolumeView withoutLevel(environment(), {.level = std::nullopt, .deviceName = "HDMI"});
    QAccessibleInterface* unavailable = QAccessible::queryAccessibleInterface(&withoutLevel);
    EXPECT_EQ(unavailable->text(QAccessible::Value), "Level unavailable");
    EXPECT_FALSE(unavailable->actionInterface()->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    // Calling adjust() directly goes round the list of actions, so the view itself has to refuse.
    // The three calls are those left by the first view.
    withoutLevel.adjust(AdjustDirection::increment);
    EXPECT_EQ(volume->calls.size(), 3u);
}

TEST_F(StatusModuleViewTest, VolumeRowFollowsTheSoundPreferences) {
    VolumeView view(environment(), {.level = 0.25, .deviceName = "Desk"});
    // An ASSERT, since the next line indexes the list and would read past its end if a part were
    // absent.
    ASSERT_EQ(parts(view).size(), 2u) << "device and bar";
    auto* bar = qobject_cast<HUDBar*>(parts(view)[1]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 0.25);
    EXPECT_EQ(bar->minimumWidth(), 44);
    EXPECT_EQ(bar->barHeight(), 4);

    applyPreferences([](SettingsSchema& s) {
        s.notifications.sound.showPercentage = true;
        s.notifications.sound.showDevice = false;
        s.notifications.sound.barStyle = HUDBarStyle::accent;
    });
    ASSERT_EQ(parts(view).size(), 2u) << "bar and percentage";
    // With the device hidden the bar moves from second place to first, and the pointer taken
    // earlier is replaced.
    bar = qobject_cast<HUDBar*>(parts(view)[0]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->tint(), appearance.accentColor().value());
    EXPECT_EQ(view.presentation().percentage, QString("25%"));

    setSizeScale(0.5);
    // 44 × 0.8 is 35.2, and a widget's width is a whole number: it is rounded up to 36, so the bar
    // does not fall below its least width.
    EXPECT_EQ(qobject_cast<HUDBar*>(parts(view)[0])->minimumWidth(), 36) << "scale clamped to 0.8";
    EXPECT_EQ(view.layout()->spacing(), 8);
}

// A long output-device name is cut before the bar gives up its share of the row; a short one keeps its
// width and the bar takes the rest.
TEST_F(StatusModuleViewTest, TheDeviceNameYieldsBeforeTheVolumeBar) {
    const std::string longName = "USB Audio Interface Line Out (Rear Panel, Analogue Stereo Duplex)";
    struct Case {
        const char* name;
        std::string deviceName;
        bool showPercentage;
    };
    for (const Case& c : {Case{"long name", longName, false}, Case{"long name and percentage", longName, true},
                          Case{"short name", "Desk", true}}) {
        SCOPED_TRACE(c.name);
        // Set in both directions for each case, because the schema keeps the value of the round
        // before.
        applyPreferences([&](SettingsSchema& s) { s.notifications.sound.showPercentage = c.showPercentage; });
        VolumeView view(environment(), {.level = 0.5, .deviceName = c.deviceName});
        view.resize(300, 40);
        view.show();
        // Lets the pending layout run; the widths read below are not settled before that.
        QCoreApplication::processEvents();
        const std::vector<QWidget*> row = parts(view);
        ASSERT_EQ(row.size(), c.showPercentage ? 3u : 2u);
        QWidget* name = row[0];
        auto* bar = qobject_cast<HUDBar*>(row[1]);
        ASSERT_NE(bar, nullptr);
        // The percentage takes its own width and the gap in front of it. What remains of the 300,
        // less the gap between name and bar, is the width those two share.
        const int percentage = c.showPercentage ? row[2]->width() + view.layout()->spacing() : 0;
        const int shared = 300 - view.layout()->spacing() - percentage;
        if (c.deviceName == longName) {
            EXPECT_LT(name->width(), name->sizeHint().width()) << "the name is cut";
            // The tolerance of one covers an odd shared width, which cannot be halved into whole
            // pixels.
            EXPECT_NEAR(name->width(), shared / 2, 1);
            EXPECT_NEAR(bar->width(), shared / 2, 1);
        } else {
            EXPECT_EQ(name->width(), name->sizeHint().width());
            // The sum is exact: what the short name leaves goes to the bar down to the last pixel.
            EXPECT_EQ(name->width() + bar->width(), shared);
        }
    }
}

TEST_F(StatusModuleViewTest, PowerBarTakesTheWholeRowWhenBothTextsAreHidden) {
    PowerView view(environment(), {.changeKind = PowerContent::ChangeKind::chargingStateChanged, .batteryPercent = 42});
    view.resize(300, 40);
    view.show();
    ASSERT_EQ(parts(view).size(), 2u);
    // Next to its texts the bar is capped at 62. The cap has to go once both texts are hidden, or
    // the bar could not fill the row below.
    EXPECT_EQ(qobject_cast<HUDBar*>(parts(view)[1])->maximumWidth(), 62);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view);
    EXPECT_EQ(element->text(QAccessible::Name), "Power");
    EXPECT_EQ(element->text(QAccessible::Value), "42%, On battery");

    applyPreferences([](SettingsSchema& s) {
        s.notifications.battery.hidePercentage = true;
        s.notifications.battery.hideLabel = true;
    });
    ASSERT_EQ(parts(view).size(), 1u);
    auto* bar = qobject_cast<HUDBar*>(parts(view)[0]);
    ASSERT_NE(bar, nullptr);
    QCoreApplication::processEvents();  // new parts of a shown view show and are laid out a turn later
    EXPECT_EQ(bar->width(), 300);
    // 42% of the full 300.
    EXPECT_DOUBLE_EQ(bar->fillWidth(), 126);
}

// The bar shows the share that has elapsed, not the one left: with 75 of 300 seconds remaining it
// stands at 1 - 75/300 = 0.75. The label counts the remaining time.
TEST_F(StatusModuleViewTest, TimerShowsItsBarOnlyWhileRunning) {
    const TimerContent running{TimerContent::Phase::running, Duration::seconds(300), Duration::seconds(75)};
    TimerView runningView(appearance, running);
    ASSERT_EQ(parts(runningView).size(), 2u);
    auto* bar = qobject_cast<HUDBar*>(parts(runningView)[1]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 0.75);
    EXPECT_EQ(bar->tint(), DesignTokens::tintTimer);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&runningView);
    EXPECT_EQ(element->text(QAccessible::Name), "Timer");
    EXPECT_EQ(element->text(QAccessible::Value), "1:15");

    TimerView paused(appearance, {TimerContent::Phase::paused, Duration::seconds(300), Duration::seconds(75)});
    EXPECT_EQ(parts(paused).size(), 1u);
    // The scale is held at 1.6, so a spacing of 10 becomes 16 and not 20. The view built earlier
    // follows the change without being rebuilt.
    setSizeScale(2);
    EXPECT_EQ(runningView.layout()->spacing(), 16);
    EXPECT_EQ(qobject_cast<HUDBar*>(parts(runningView)[1])->barHeight(), 4) << "the timer's bar is not scaled";
}

TEST_F(StatusModuleViewTest, NetworkBadgesFollowTheTextsInOrder) {
    ConnectivityView view(appearance, {.isOnline = true,
                                       .interface = ConnectivityContent::InterfaceClass::cellular,
                                       .isExpensive = true,
                                       .isConstrained = true});
    ASSERT_EQ(view.badges().size(), 2u);
    EXPECT_EQ(view.badges()[0]->text(), "Expensive");
    EXPECT_EQ(view.badges()[1]->text(), "Constrained");
    // The spoken value has the status and the interface only; the badges are not part of it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Value), "Online, Cellular");
    ConnectivityView plain(appearance, {.isOnline = true, .interface = ConnectivityContent::InterfaceClass::wifi});
    EXPECT_TRUE(plain.badges().empty());
}

TEST_F(StatusModuleViewTest, FocusHidesItsNameWhenThePreferencesSaySo) {
    FocusView view(environment(), {.name = "Work", .isActive = true});
    EXPECT_EQ(view.text().lines.size(), 2u);
    // Hiding the name affects the drawn lines alone. The status moves up to be the only line,
    // while the accessible name still says which Focus it is.
    applyPreferences([](SettingsSchema& s) { s.notifications.focus.hideLabel = true; });
    ASSERT_EQ(view.text().lines.size(), 1u);
    EXPECT_EQ(view.text().lines[0].text, "On");
    EXPECT_EQ(view.accessibleName(), "Work, On");
    // The fixture's preferences still hide the label, but this view has no pointer to them and so
    // shows the name.
    FocusView withoutPreferences({appearance}, {.name = "Work", .isActive = true});
    EXPECT_EQ(withoutPreferences.text().lines[0].text, "Work");
}

// Puts the editor on top of a real CustomTimerModel. They share one minutes value, so a click
// shows up in the model and a value set on the model reaches the buttons.
class TimerDurationEditorTest : public StatusModuleViewTest {
protected:
    // Has to come before the editor, whose initialiser already takes host.minutes().
    CustomTimerModel host{dispatcher};
    int cancels = 0;
    SystemTimerDurationEditor editor{appearance, clock, host.minutes(), [this] { host.start(); },
                                     [this] {
                                         ++cancels;
                                         host.cancel();
                                     }};
};

TEST_F(TimerDurationEditorTest, ButtonsKeysAndGesturesStepWithinTheRange) {
    EXPECT_EQ(host.minutes().value(), 15);
    editor.minusButton()->click();
    EXPECT_EQ(host.minutes().value(), 14);
    editor.plusButton()->click();
    editor.plusButton()->click();
    EXPECT_EQ(host.minutes().value(), 16);
    QAccessibleInterface* value = QAccessible::queryAccessibleInterface(editor.value());
    EXPECT_EQ(value->text(QAccessible::Name), "Timer");
    EXPECT_EQ(value->text(QAccessible::Value), "16 min");

    host.minutes().set(1);
    EXPECT_FALSE(editor.minusButton()->isEnabled());
    // Disabling the button does not stop the keys. The editor accepts the key at the bound
    // although nothing changes, and an accepted key is not passed on by Qt to the parent widget.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(editor.value(), &left);
    EXPECT_TRUE(left.isAccepted()) << "taken at the bound too";
    value->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(host.minutes().value(), 1);

    host.minutes().set(180);
    EXPECT_TRUE(editor.minusButton()->isEnabled());
    EXPECT_FALSE(editor.plusButton()->isEnabled());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(editor.value(), &right);
    EXPECT_TRUE(right.isAccepted());
    EXPECT_EQ(host.minutes().value(), 180);

    // Setting the model directly can leave it outside the range. A step first brings the value
    // back in and then moves: 0 counts as 1 and goes to 2, 500 counts as 180 and goes to 179.
    host.minutes().set(0);
    EXPECT_FALSE(editor.minusButton()->isEnabled());
    editor.plusButton()->click();
    EXPECT_EQ(host.minutes().value(), 2);
    host.minutes().set(500);
    editor.minusButton()->click();
    EXPECT_EQ(host.minutes().value(), 179);
}

TEST_F(TimerDurationEditorTest, StartAsksForTheTimerAndClosesCancelOnlyCloses) {
    // Presented anew before each of the three parts, as every one of them closes the editor.
    host.present();
    host.minutes().set(45);
    editor.startButton()->click();
    // 45 minutes reach the target as 2700 seconds.
    EXPECT_EQ(timer->calls, std::vector<std::string>{"start 2700"});
    EXPECT_FALSE(host.isPresented().value());

    host.present();
    timer->available = false;
    editor.startButton()->click();
    EXPECT_EQ(timer->calls.size(), 1u) << "a start that is not allowed starts nothing";
    EXPECT_FALSE(host.isPresented().value()) << "and still closes";

    host.present();
    editor.closeButton()->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(host.isPresented().value());
    // Still the single start from the first part: cancelling asks the timer for nothing.
    EXPECT_EQ(timer->calls.size(), 1u);
    EXPECT_EQ(editor.closeButton()->accessibleName(), "Cancel");
    EXPECT_EQ(editor.accessibleName(), "Custom timer");
}

TEST_F(TimerDurationEditorTest, IconButtonsAreAtLeastFortyFourPoints) {
    EXPECT_DOUBLE_EQ(editor.minusButton()->diameter(), 44);
    EXPECT_EQ(editor.startButton()->height(), 44);
    // The 44 is a floor, not a base that is scaled: at 1.6 the diameter is 44.8 and not 70.4.
    setSizeScale(1.6);
    EXPECT_DOUBLE_EQ(editor.plusButton()->diameter(), 44.8);
    EXPECT_DOUBLE_EQ(editor.closeButton()->diameter(), 44.8);
}

}  // namespace
}  // namespace nimbrel
