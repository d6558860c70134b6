// The System page's timers section over a timer source of its own, acting through the dispatcher.
#include "app/design/RollingTextLabel.h"
#include "app/system/SystemTimerSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/IslandIconButton.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ActionTargets.h"
#include "app/shell/ComponentRegistry.h"
#include "app/sources/TimerSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/settings/SettingsSchema.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using ShownContent = SystemTimerSectionContent;
using CountdownPhase = TimerSnapshot::Phase;

// The timer source as the dispatcher reaches it, behind a gate the test opens and closes.
class GatedTimerTarget final : public TimerActionTarget {
public:
    // Only a reference is kept, so the source must outlive this target. The fixture declares the
    // source first, which makes it the later of the two to be destroyed.
    explicit GatedTimerTarget(TimerSource& source) : source_(source) {}

    // Read anew on each actionsAvailable() call, so a test can flip it between two presses. The
    // forwarding methods below do not look at it; a refusal depends on the caller asking first.
    bool allowed = true;

    bool actionsAvailable() const override { return allowed; }
    void startTimer(Duration total) override { source_.startTimer(total); }
    void pauseTimer() override { source_.pauseTimer(); }
    void resumeTimer() override { source_.resumeTimer(); }
    void cancelTimer() override { source_.cancelTimer(); }
    void extendTimer(Duration amount) override { source_.extendTimer(amount); }

private:
    TimerSource& source_;
};

class SettingsOpenings final : public SettingsWindowTarget {
public:
    // Both ways of opening settings land in one list in call order. An opening without a tab is
    // recorded as an empty optional, and the name of a single setting is dropped.
    void showSettings(std::optional<SettingsTab> tab) override { tabs.push_back(tab); }
    void showSetting(SettingsTab tab, const std::string&) override { tabs.emplace_back(tab); }
    std::vector<std::optional<SettingsTab>> tabs;
};

// What the section builds for its editor: the minutes and the two actions, run by the test.
class EditorStandIn final : public QWidget {
public:
    // The minutes are held by reference, so a test that sets them writes into the section's own
    // value, just as a real editor would. The callbacks are stored and run only when the test
    // calls them.
    EditorStandIn(ObservableValue<int>& edited, std::function<void()> onStart, std::function<void()> onCancel,
                  QWidget* parent)
        : QWidget(parent), minutes(edited), start(std::move(onStart)), cancel(std::move(onCancel)) {}

    ObservableValue<int>& minutes;
    std::function<void()> start;
    std::function<void()> cancel;
};

class SystemTimerSectionTest : public ::testing::Test {
protected:
    SystemTimerSectionTest() {
        owners.provide<TimerActionTarget>(target);
        owners.provide<SettingsWindowTarget>(settingsWindow);
        // Started before the page is shown, so each test begins with quick timers; with the source
        // stopped the section would report collecting.
        source->start();
        // The page lays the section out in its width.
        (new QVBoxLayout(&page))->addWidget(&section);
        // At 600 wide the section is not compact, which the narrow-page test relies on as its
        // starting point.
        page.resize(600, 160);
        // The lookups below filter on isVisible(), which is true only when the ancestors are shown
        // too; without this call they would find nothing.
        page.show();
    }
    // The destructor body runs before any member is destroyed, so the source stops while its
    // clocks, its executor and the section watching its hub still exist.
    ~SystemTimerSectionTest() override { source->stop(); }

    // The shown button read out under `name`; none when there is none.
    QAbstractButton* button(const QString& name) const {
        // Hidden buttons are also children, so the visibility check matters: it keeps a button
        // from content that is not showing from being matched by name.
        for (auto* candidate : section.findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && candidate->accessibleName() == name) return candidate;
        }
        return nullptr;
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto* label : section.findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
        }
        return texts;
    }
    // ASSERT_NE returns from this helper alone, so after a missing button the test records a fatal
    // failure but carries on with its next line. click() emits the signal before it returns, so
    // the action has been dispatched by then.
    void press(const QString& name) {
        QAbstractButton* const shown = button(name);
        ASSERT_NE(shown, nullptr) << name.toStdString();
        shown->click();
    }
    EditorStandIn* editor() const {
        for (auto* candidate : section.findChildren<QWidget*>()) {
            // EditorStandIn has no Q_OBJECT macro, so findChildren cannot select it by type; all
            // widgets are fetched and cast instead.
            auto* const stand = dynamic_cast<EditorStandIn*>(candidate);
            if (stand != nullptr && stand->isVisible()) return stand;
        }
        return nullptr;
    }
    // Phase and remaining time come straight from the source's hub, not from the section, so a
    // test can tell what the timer did from what the page shows.
    CountdownPhase phase() const { return source->hub().snapshot().value().phase; }
    std::optional<Duration> remaining() const { return source->hub().remaining().value(); }
    // Each call starts from default settings, so changes do not add up across calls. An empty
    // change therefore restores the defaults, which is how a test switches the timer feature back
    // on.
    void applySettings(const std::function<void(SettingsSchema&)>& change) {
        SettingsSchema settings;
        change(settings);
        preferences.apply(settings);
    }

    // Members are built in declaration order, and Qt needs the application to exist before any
    // widget, so this stays ahead of the page and the section.
    QApplication& application = testing_support::qtApplication();
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    FrameClock frames;
    ManualTimeSource time;
    ManualWallClock wall;
    ManualExecutor main;
    testing_support::ScratchFolder folder;
    // The source takes its time from the manual clocks and runs its main-thread work on the manual
    // executor, so a countdown moves only when a test advances it. What it persists goes into the
    // fixture's scratch folder.
    std::shared_ptr<TimerSource> source = TimerSource::create(
        time, wall, std::make_shared<TimerPersistence>(folder.path(), testing_support::localFileWriter()), main);
    std::shared_ptr<GatedTimerTarget> target = std::make_shared<GatedTimerTarget>(*source);
    std::shared_ptr<SettingsOpenings> settingsWindow = std::make_shared<SettingsOpenings>();
    testing_support::RecordingWorkspaceClient workspace;
    ComponentRegistry owners;
    ActionDispatcher dispatcher{workspace, owners};
    HUDPreferencesModel preferences;
    QWidget page;
    // Declared after the page and everything it refers to, so it is destroyed first. As a member
    // it must not be deleted by its parent; being destroyed ahead of the page removes it from the
    // page's children in time.
    SystemTimerSection section{{.appearance = appearance,
                                .frames = frames,
                                .continuousClock = time,
                                .dispatcher = dispatcher,
                                .timerHub = &source->hub(),
                                .preferences = &preferences,
                                .makeDurationEditor = [](ObservableValue<int>& minutes, std::function<void()> start,
                                                         std::function<void()> cancel, QWidget* parent) -> QWidget* {
                                    // The parent passed in owns the editor, so the raw pointer
                                    // needs no other owner.
                                    return new EditorStandIn(minutes, std::move(start), std::move(cancel), parent);
                                },
                                .makeIconButton = [this](const QString& symbol, const QString& label,
                                                         std::function<void()> action) -> QAbstractButton* {
                                    auto* const button = new IslandIconButton(appearance, frames, symbol, label, false);
                                    QObject::connect(button, &QAbstractButton::clicked, std::move(action));
                                    return button;
                                }},
                               &page};
};

TEST_F(SystemTimerSectionTest, APresetStartsATimerThatPausesResumesGrowsAndCancels) {
    ASSERT_EQ(section.content(), ShownContent::quickTimers);
    for (const QString name : {"5 min", "10 min", "25 min", "Custom timer"})
        EXPECT_NE(button(name), nullptr) << name.toStdString();

    // A press goes from the button through the dispatcher and the target to the source, and the
    // section follows the hub. The display may need events processed to catch up, hence the waits
    // before its content is checked.
    press("10 min");
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::live; }));
    EXPECT_EQ(phase(), CountdownPhase::running);
    EXPECT_EQ(remaining(), Duration::seconds(600));
    EXPECT_EQ(section.clockText(), "10:00");
    EXPECT_TRUE(shownTexts().contains("Timer"));

    // Advancing the clock alone is not enough; the work queued on the executor has to run as well.
    // 600 s less 5 leaves 595, shown as 9:55.
    time.advance(Duration::seconds(5));
    main.runUntilIdle();
    ASSERT_TRUE(processEventsUntil([&] { return section.clockText() == "9:55"; }));

    press("Pause");
    ASSERT_TRUE(processEventsUntil([&] { return button("Resume") != nullptr; }));
    EXPECT_EQ(phase(), CountdownPhase::paused);
    EXPECT_TRUE(shownTexts().contains("Paused"));
    EXPECT_EQ(button("Pause"), nullptr);

    press("Add one minute");
    // The source is checked right after the press, without processing events: 595 + 60 = 655 s.
    // The clock text is waited for, and reads 10:55.
    EXPECT_EQ(remaining(), Duration::seconds(655)) << "exactly 60 s more, also while paused";
    ASSERT_TRUE(processEventsUntil([&] { return section.clockText() == "10:55"; }));

    press("Resume");
    ASSERT_TRUE(processEventsUntil([&] { return button("Pause") != nullptr; }));
    EXPECT_EQ(phase(), CountdownPhase::running);

    press("Cancel");
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::quickTimers; }));
    EXPECT_EQ(phase(), CountdownPhase::idle);
    EXPECT_NE(button("25 min"), nullptr);
}

TEST_F(SystemTimerSectionTest, AClosedGateLeavesEveryTimerActionUndone) {
    target->allowed = false;
    press("5 min");
    EXPECT_EQ(phase(), CountdownPhase::idle);

    target->allowed = true;
    press("5 min");
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::live; }));
    target->allowed = false;
    // A refused press leaves the timer live, so all three buttons are still there to be pressed in
    // turn. The manual clock never moves, so the full 5 × 60 = 300 s must remain.
    for (const QString name : {"Pause", "Add one minute", "Cancel"})
        press(name);
    EXPECT_EQ(phase(), CountdownPhase::running);
    EXPECT_EQ(remaining(), Duration::seconds(300));
}

TEST_F(SystemTimerSectionTest, TheCustomEditorStartsItsClampedMinutesAndClosesEvenWhenRefused) {
    press("Custom timer");
    ASSERT_TRUE(processEventsUntil([&] { return editor() != nullptr; }));
    EXPECT_EQ(section.content(), ShownContent::editor);
    EXPECT_EQ(editor()->minutes.value(), 15);

    // Out-of-range minutes stay in the shared value as they are: it still reads 0 when the editor
    // reopens. Limits apply to the duration that gets started, not to what the editor holds.
    editor()->minutes.set(0);
    target->allowed = false;
    // With the gate closed no timer starts, yet the editor goes away, so closing cannot depend on
    // a timer becoming live.
    editor()->start();
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::quickTimers; }));
    EXPECT_EQ(phase(), CountdownPhase::idle);

    target->allowed = true;
    press("Custom timer");
    ASSERT_TRUE(processEventsUntil([&] { return editor() != nullptr; }));
    EXPECT_EQ(editor()->minutes.value(), 0) << "the editor reopens at the last value";
    editor()->minutes.set(181);
    editor()->start();
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::live; }));
    // 181 minutes are cut to the upper limit of 180, so 10800 s are started.
    EXPECT_EQ(remaining(), Duration::seconds(180 * 60));

    press("Cancel");
    // No events are processed after Cancel, so the quick timers must already be showing when its
    // click returns.
    press("Custom timer");
    ASSERT_TRUE(processEventsUntil([&] { return editor() != nullptr; }));
    editor()->cancel();
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::quickTimers; }));
    EXPECT_EQ(phase(), CountdownPhase::idle);
}

TEST_F(SystemTimerSectionTest, TheEditorClosesWhenATimerStartsElsewhereOrTheFeatureTurnsOff) {
    press("Custom timer");
    ASSERT_TRUE(processEventsUntil([&] { return editor() != nullptr; }));
    // Starting at the source bypasses the dispatcher, the gate and the section's own buttons, so
    // the section can learn of this timer only through the hub.
    source->startTimer(Duration::seconds(90));
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::live; }));
    // Live content outranks an open editor, so seeing live would not prove that the editor closed.
    // Cancelling does: an editor still marked as presented would come back here in place of the
    // quick timers.
    source->cancelTimer();
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::quickTimers; }))
        << "the editor stays closed once the timer is gone";

    press("Custom timer");
    ASSERT_TRUE(processEventsUntil([&] { return editor() != nullptr; }));
    applySettings([](SettingsSchema& s) { s.sources.timerEnabled = false; });
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::off; }));
    EXPECT_TRUE(shownTexts().contains("Off"));
    press("Open Sources");
    // Compares the whole list, so the press must have opened settings exactly once, on the sources
    // tab.
    EXPECT_EQ(settingsWindow->tabs, (std::vector<std::optional<SettingsTab>>{SettingsTab::sources}));

    applySettings([](SettingsSchema&) {});
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::quickTimers; }))
        << "switched on again with the editor closed";
}

TEST_F(SystemTimerSectionTest, CollectsUntilTheSourceHasStarted) {
    // The feature stays on while the source is stopped, which is the combination that gives
    // collecting and not off.
    source->stop();
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::collecting; }));
    EXPECT_TRUE(shownTexts().contains("Collecting…"));
    source->start();
    ASSERT_TRUE(processEventsUntil([&] { return section.content() == ShownContent::quickTimers; }));
}

TEST_F(SystemTimerSectionTest, ANarrowPageDropsThePresetsSymbolAndStacksTheLiveClockAboveItsButtons) {
    // Counts visible labels that hold a pixmap, which leaves out text labels and symbols that are
    // merely hidden.
    const auto shownSymbols = [&] {
        int count = 0;
        for (const auto* label : section.findChildren<QLabel*>())
            count += label->isVisible() && !label->pixmap().isNull();
        return count;
    };
    EXPECT_FALSE(section.isCompact());
    EXPECT_EQ(shownSymbols(), 1);
    page.resize(170, 240);
    // Also waits for the preset button, because the next press needs it visible in the compact
    // layout.
    ASSERT_TRUE(processEventsUntil([&] { return section.isCompact() && button("25 min") != nullptr; }));
    EXPECT_EQ(shownSymbols(), 0);

    press("25 min");
    ASSERT_TRUE(
        processEventsUntil([&] { return section.content() == ShownContent::live && button("Pause") != nullptr; }));
    EXPECT_TRUE(section.isCompact());
    RollingTextLabel* clock = nullptr;
    for (auto* label : section.findChildren<RollingTextLabel*>()) {
        // The manual clock stands still, so the text is exactly 25:00 and identifies the countdown
        // among any other rolling labels.
        if (label->isVisible() && label->text() == "25:00") clock = label;
    }
    ASSERT_NE(clock, nullptr);
    // Button and clock may have different parents, so both positions are mapped into the section
    // before comparing. The button's top must be at or below the clock's bottom edge.
    EXPECT_GE(button("Pause")->mapTo(&section, QPoint()).y(), clock->mapTo(&section, QPoint()).y() + clock->height())
        << "the buttons sit below the clock";

    // Only the width changes, from 170 to 600 at the same height, so width alone must bring the
    // wide layout back, here with a timer still live.
    page.resize(600, 240);
    ASSERT_TRUE(processEventsUntil([&] { return !section.isCompact(); }));
}

}  // namespace
}  // namespace nimbrel
