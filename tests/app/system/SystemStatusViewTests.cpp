// The System page over the service and the simulated system's outputs and Wi-Fi, a status hub the
// tests write and owners that record what the page asks of them.
#include <array>
#include <optional>

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include "app/design/IslandIconButton.h"
#include "app/sources/TimerHub.h"
#include "app/system/QuietChipButton.h"
#include "app/system/SystemAudioOutputPicker.h"
#include "app/system/SystemControlErrorNotice.h"
#include "app/system/SystemListeningDeviceHero.h"
#include "app/system/SystemMetric.h"
#include "app/system/SystemMetricGrid.h"
#include "app/system/SystemPowerSwitch.h"
#include "app/system/SystemProgressIndicator.h"
#include "app/system/SystemSafeModeNotice.h"
#include "app/system/SystemSourceNotice.h"
#include "app/system/SystemTimerSection.h"
#include "app/system/SystemVolumeSlider.h"
#include "core/settings/SettingsSchema.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "tests/app/system/SystemStatusViewFixture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// The event goes straight to the widget and is handled before this returns, so the widget needs no
// keyboard focus and the caller can check the result at once.
void pressKey(QWidget& widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// The result is ready whatever the list holds: no names give a ready source with an empty list,
// which is not the same input as a source in its empty phase. No battery levels are set.
SystemStatusHub::BluetoothSnapshot devices(std::vector<std::string> names) {
    std::vector<BluetoothAudioContent> list;
    for (auto& name : names)
        list.push_back({.deviceName = std::move(name), .symbolName = "headphones"});
    return {SystemSourcePhase::ready, std::move(list)};
}

TEST_F(SystemStatusViewTest, PickingAnOutputShowsItOnceTheServiceHasSwitched) {
    auto& picker = child<SystemAudioOutputPicker>();
    // The picker is usable only once it has the outputs, so its text and menu are read after this
    // wait.
    ASSERT_TRUE(processEventsUntil([&] { return picker.isEnabled(); }));
    EXPECT_EQ(picker.text(), "Speakers");
    const auto actions = picker.menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    // Plain text: the "&" is shown, not taken as a mnemonic.
    EXPECT_EQ(actions[1]->text(), "Tom && Jerry");
    EXPECT_TRUE(actions[0]->isChecked());

    // The switch is made on the service's worker, so the new name is waited for instead of being
    // checked right after the trigger.
    actions[1]->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return picker.text() == "Tom && Jerry"; }));
    // The doubled "&" is for display only; the system is given the device's real name.
    EXPECT_EQ(system.state().audio.outputDevice, "Tom & Jerry");
}

TEST_F(SystemStatusViewTest, TheOutputMenuTakesTheIslandsDarkLook) {
    auto& picker = child<SystemAudioOutputPicker>();
    ASSERT_TRUE(processEventsUntil([&] { return picker.isEnabled(); }));
    QMenu& menu = *picker.menu();
    // The menu is never opened here, so it is given its natural size by hand before it is drawn.
    menu.adjustSize();
    const QImage drawn = menu.grab().toImage();
    ASSERT_FALSE(drawn.isNull());
    // Two measures are taken together, the mean gray of the picture and the number of pixels above
    // 200. The mean alone would also pass for a menu whose names are too dark to read.
    long long lightness = 0;
    int light = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int gray = qGray(drawn.pixel(x, y));
            lightness += gray;
            if (gray > 200) ++light;
        }
    }
    // A dark surface with light names on it.
    EXPECT_LT(lightness / (drawn.width() * drawn.height()), 70);
    EXPECT_GT(light, 0);
}

TEST_F(SystemStatusViewTest, WiFiSwitchesOffAndTurnsOnAgain) {
    // The page reads the Wi-Fi control again when it appears. Waiting for that read first keeps it
    // from overtaking the click below.
    ASSERT_TRUE(pageRefreshed());
    auto& wifiSwitch = child<SystemPowerSwitch>();
    ASSERT_TRUE(processEventsUntil([&] { return wifiSwitch.isVisible() && wifiSwitch.isEnabled(); }));
    EXPECT_TRUE(wifiSwitch.isOn());
    EXPECT_TRUE(showsText("On"));
    wifiSwitch.click();
    // The button takes the switch's place only after the write has landed, so the lookup is
    // repeated in the wait and the pointer is valid once the wait succeeds.
    IslandIconButton* turnOn = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        turnOn = shown<IslandIconButton>("Turn on Wi-Fi");
        return turnOn != nullptr && turnOn->isEnabled();
    }));
    EXPECT_FALSE(wifiSwitch.isVisible());
    EXPECT_TRUE(showsText("Off"));
    // The power is an optional value, so this also fails when there is no reading at all.
    EXPECT_EQ(system.state().network.wifiPowered, false);
    turnOn->click();
    EXPECT_TRUE(processEventsUntil([&] { return wifiSwitch.isVisible() && wifiSwitch.isOn(); }));
    EXPECT_EQ(system.state().network.wifiPowered, true);
}

TEST_F(SystemStatusViewTest, RetryAfterAFailedStartReadsAgainAndRestartsTheBackend) {
    // The fixture has already started the service with a working adapter. It is stopped, the
    // adapter is taken away and the service is started again, so that this second start is the one
    // that fails. The page is built only afterwards, by the first call of child().
    service->stop();
    system.update([](SimulatedSystemState& state) { state.network.wifiPowered.reset(); });
    service->start();
    auto& wifiSwitch = child<SystemPowerSwitch>();
    QuietChipButton* retry = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        retry = shown<QuietChipButton>("Retry");
        return showsText("No Wi-Fi adapter is available.") && retry != nullptr;
    }));
    EXPECT_TRUE(showsText("Unavailable"));
    // Without an adapter the power is unknown, not off, so there is nothing to offer to turn on.
    EXPECT_EQ(shown<IslandIconButton>("Turn on Wi-Fi"), nullptr);

    // Back without a word from the stopped monitoring: only the retry finds it.
    system.update([](SimulatedSystemState& state) { state.network.wifiPowered = true; });
    retry->click();
    EXPECT_TRUE(
        processEventsUntil([&] { return wifiSwitch.isVisible() && !showsText("No Wi-Fi adapter is available."); }));
}

TEST_F(SystemStatusViewTest, RetryAfterAFailedWriteSendsTheLastRequestAgain) {
    ASSERT_TRUE(pageRefreshed());
    auto& wifiSwitch = child<SystemPowerSwitch>();
    ASSERT_TRUE(processEventsUntil([&] { return wifiSwitch.isVisible() && wifiSwitch.isEnabled(); }));
    // Set once the page has settled. Only power writes use up the counter, so the click below
    // takes the one failure and the retry finds none left.
    wifiBackend->failingWrites = 1;
    wifiSwitch.click();
    QuietChipButton* retry = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        retry = shown<QuietChipButton>("Retry");
        return retry != nullptr && showsText("The change could not be confirmed. Try again.");
    }));
    // The failed write never reached the simulated system, so the radio is still on.
    EXPECT_EQ(system.state().network.wifiPowered, true);
    retry->click();
    // The system changes before the page has heard of it, hence two waits: one for the power, one
    // for the notice to go.
    EXPECT_TRUE(processEventsUntil([&] { return system.state().network.wifiPowered == false; }));
    EXPECT_TRUE(processEventsUntil([&] { return shown<QuietChipButton>("Retry") == nullptr; }));
}

TEST_F(SystemStatusViewTest, HeadsetBlockOrNoticeByTheBluetoothSource) {
    // The first device is the one presented and the others are only counted, so three names give
    // "Studio Buds" and "+2 more".
    hub.setBluetooth(devices({"Studio Buds", "Speaker", "Car"}));
    auto& hero = child<SystemListeningDeviceHero>();
    auto& notice = child<SystemSourceNotice>();
    EXPECT_TRUE(hero.isVisible());
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(hero.accessibleName(), "Studio Buds");
    EXPECT_EQ(hero.accessibleDescription(), "Connected, Battery data unavailable, +2 more");

    struct Case {
        SystemStatusHub::BluetoothSnapshot bluetooth;
        QString label;
        std::optional<std::string> click;
    };
    // A ready source with an empty list and a source in its empty phase have to look and act
    // alike. The two phases that the program's own switch can cure lead to that switch, and the
    // last two lead nowhere.
    const Case cases[] = {
        {devices({}), "No audio device connected", "desktop settings"},
        {{SystemSourcePhase::empty, std::nullopt}, "No audio device connected", "desktop settings"},
        {{SystemSourcePhase::disabled, std::nullopt}, "Off", "sources settings at bluetoothAudioEnabled"},
        {{SystemSourcePhase::needsPermission, std::nullopt},
         "Needs permission",
         "sources settings at bluetoothAudioEnabled"},
        {{SystemSourcePhase::loading, std::nullopt}, "Collecting…", std::nullopt},
        {{SystemSourcePhase::failed, std::nullopt}, "Failed to start", std::nullopt},
    };
    for (const Case& c : cases) {
        // The record is emptied for each case, so the comparison below sees this click alone and a
        // notice without an action has to leave it empty.
        owners->calls.clear();
        hub.setBluetooth(c.bluetooth);
        EXPECT_FALSE(hero.isVisible());
        ASSERT_TRUE(notice.isVisible());
        EXPECT_EQ(notice.label(), c.label);
        notice.click();
        EXPECT_EQ(owners->calls, c.click ? std::vector{*c.click} : std::vector<std::string>{}) << c.label.toStdString();
    }
}

TEST_F(SystemStatusViewTest, TheTimerOffRowOpensTheTimerSwitch) {
    // view() takes the preferences when it builds the page, so this has to be set before the first
    // call that looks for a widget.
    withPreferences = true;
    SettingsSchema settings;
    settings.sources.timerEnabled = false;
    preferences.apply(settings);
    QuietChipButton* openSources = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        openSources = shown<QuietChipButton>("Open Sources");
        return openSources != nullptr;
    }));
    openSources->click();
    EXPECT_EQ(owners->calls, std::vector<std::string>{"sources settings at timerEnabled"});
}

// Safe mode: the service is never started, no source writes the hub, and the timer's source never starts
// although its switch is on. A notice at the top says so and how to leave it; every row says it is
// paused, where it read "Unavailable", "Off" or "Collecting…", and none turns a spinner or takes a Tab.
TEST_F(SystemStatusViewTest, InSafeModeANoticeSaysSoAndEveryRowReadsAsPausedWithNothingToWaitForOrDo) {
    // A second service stands in for the fixture's own, which is already running. It, the timer
    // hub and the page are locals, and the page is declared last so that it is destroyed before
    // what it points to.
    const auto neverStarted = std::make_shared<SystemControlService>(
        std::make_shared<SimulatedSystemRoutingBackend>(system, "Audio output"),
        std::make_shared<SimulatedWiFiPowerBackend>(system), mainExecutor, std::make_shared<SerialThreadExecutor>(),
        std::make_shared<SerialThreadExecutor>());
    const TimerHub timerHub;
    SystemStatusView::Environment safeMode = environment(&preferences);
    safeMode.systemControls = neverStarted.get();
    safeMode.timerHub = &timerHub;
    safeMode.safeMode = true;
    SystemStatusView page(safeMode);
    page.resize(420, 700);
    page.show();
    // One pass over the pending events is enough: it settles the layout, and no reading is
    // expected that would have to be waited for.
    QCoreApplication::processEvents();

    const auto* const notice = page.findChild<SystemSafeModeNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->accessibleName(), "Safe mode");
    EXPECT_TRUE(notice->accessibleDescription().contains("without “--safe-mode”"));
    auto* const headset = page.findChild<SystemSourceNotice*>();
    EXPECT_LT(notice->geometry().bottom(), headset->mapTo(&page, QPoint()).y()) << "the notice is not on top";

    // Only labels that can be seen count, so an old text left in a hidden label does not fail the
    // test.
    QStringList shown;
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) shown << label->text();
    }
    // "Paused" also stands in other rows, so the timer's texts are gathered from its own section;
    // otherwise another row could answer for it.
    QStringList timerTexts;
    for (const QLabel* label : page.findChild<SystemTimerSection*>()->findChildren<QLabel*>())
        timerTexts << label->text();
    // Gives back the text when it is there and otherwise everything that was read, joined, so that
    // a failed row prints what the page says instead.
    const auto among = [](const QStringList& texts, const QString& text) {
        return texts.contains(text) ? text : texts.join(QStringLiteral(" | "));
    };
    const auto metrics = page.findChildren<SystemMetric*>();
    // The tiles are told apart by position below: power is the first, Focus the second.
    ASSERT_EQ(metrics.size(), 2);
    const struct {
        const char* row;
        QString reads;
        QString paused;
    } rows[] = {
        {"headset", headset->label(), "Paused"},
        {"output picker", page.findChild<SystemAudioOutputPicker*>()->text(), "Output paused"},
        {"volume", among(shown, "Volume paused"), "Volume paused"},
        {"Wi-Fi", page.findChild<SystemPowerSwitch*>()->accessibleDescription(), "Paused"},
        {"network", among(shown, "Network paused"), "Network paused"},
        {"power", metrics[0]->content().value, "Paused"},
        {"focus", metrics[1]->content().value, "Paused"},
        {"timer", among(timerTexts, "Paused"), "Paused"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.reads, row.paused) << row.row;
    for (const char* stale : {"Unavailable", "Off", "Collecting…"})
        EXPECT_FALSE(shown.contains(stale)) << stale;

    EXPECT_FALSE(headset->hasAction());
    for (const auto* spinner : page.findChildren<SystemProgressIndicator*>())
        EXPECT_FALSE(spinner->isVisible()) << "a spinner waits for what will not come";
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        // A disabled widget may keep its focus policy, because Tab passes it by. Only one that is
        // visible, enabled and open to Tab focus counts as a stop.
        const bool tabStop = widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(tabStop) << widget->metaObject()->className() << " " << widget->accessibleName().toStdString();
    }
}

// Bands of rows with ink right of `left` in a picture drawn on black: each band's leftmost inked column.
std::vector<int> inkedBandStarts(const QImage& drawn, int left) {
    // Each row is searched from the left up to its first pixel brighter than 40, which passes over
    // faint edges. A row without ink closes the band. If rows 10 to 19 begin at column 60 but row
    // 15 at 58, and row 20 is blank, the result is one band starting at 58. Two lines of text
    // therefore count as two only with a blank row between them.
    std::vector<int> starts;
    bool inBand = false;
    for (int y = 0; y < drawn.height(); ++y) {
        int first = -1;
        for (int x = left; x < drawn.width() && first < 0; ++x) {
            if (qGray(drawn.pixel(x, y)) > 40) first = x;
        }
        if (first < 0) {
            inBand = false;
            continue;
        }
        // The first inked row opens a band; the rows after it can only move the band's start
        // further left.
        if (!inBand) starts.push_back(first);
        inBand = true;
        starts.back() = std::min(starts.back(), first);
    }
    return starts;
}

// Where the headset's identity begins: the left of its green status dot, right of the artwork; -1 where
// there is none.
int statusDotLeft(const QImage& drawn) {
    // Columns are the outer loop, so the first hit is the leftmost green pixel, not the topmost.
    for (int x = 0; x < drawn.width(); ++x) {
        for (int y = 0; y < drawn.height(); ++y) {
            const QColor ink = drawn.pixelColor(x, y);
            // Green has to lead both other channels by more than 60. White and gray text has equal
            // channels and never qualifies, while a pixel of 40, 200, 90 does, since 200 is above
            // 100 and 150.
            if (ink.green() > ink.red() + 60 && ink.green() > ink.blue() + 60) return x;
        }
    }
    return -1;
}

// Studio Headphones at 72 %, with `further` devices connected besides.
void presentHeadphones(SystemListeningDeviceHero& hero, int further) {
    // Only the level of the whole device is given, so the hero has one label and one percentage to
    // draw instead of a pair for each part.
    hero.present({.deviceName = "Studio Headphones",
                  .symbolName = "headphones",
                  .battery = BluetoothBatteryLevels(72, std::nullopt, std::nullopt, std::nullopt)},
                 further);
}

// The hero 300 wide and `height` tall, drawn on black.
QImage drawnOnBlack(SystemListeningDeviceHero& hero, int height) {
    hero.resize(300, height);
    QImage drawn(hero.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::black);
    // Drawing the children without the window background leaves the black fill wherever nothing is
    // painted, which is what the search for ink relies on.
    hero.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    return drawn;
}

// Beside the artwork the name, its battery label and the percentage start on one line at the left.
TEST_F(SystemStatusViewTest, TheHeadsetsPercentageStandsUnderItsLabel) {
    SystemListeningDeviceHero hero({.appearance = appearance, .frames = &frames});
    presentHeadphones(hero, 0);
    const QImage drawn = drawnOnBlack(hero, hero.heightForWidth(300));
    ASSERT_TRUE(hero.isWide());
    const int dot = statusDotLeft(drawn);
    // Stops here when no dot was found, because the column is the left limit of the next search.
    // Starting at the dot keeps the artwork out of the bands.
    ASSERT_GE(dot, 0);
    const std::vector<int> starts = inkedBandStarts(drawn, dot);
    ASSERT_EQ(starts.size(), 3U) << "the name, the label and the percentage";
    // The first band is not compared, as it begins with the dot rather than with the name's
    // letters.
    EXPECT_NEAR(starts[2], starts[1], 1) << "the percentage starts where its label does";
}

// Where the page's room is short, the headset's further devices leave their line below for the battery's
// line: the hero is shorter by that line, and "+1 more" still shows.
TEST_F(SystemStatusViewTest, TheHeadsetYieldsItsLineOfFurtherDevicesToTheBatterysLine) {
    SystemListeningDeviceHero hero({.appearance = appearance, .frames = &frames});
    presentHeadphones(hero, 1);
    // The bands of ink right of the artwork, in the hero drawn at `height`.
    const auto bandsAt = [&](int height) {
        // The left limit is found anew in each picture, so the count does not depend on where the
        // artwork ends at that height.
        const QImage drawn = drawnOnBlack(hero, height);
        return inkedBandStarts(drawn, statusDotLeft(drawn)).size();
    };
    // Both heights are asked for before the hero yields, and the full picture is drawn before it
    // too, so that the two layouts can be compared.
    const int full = hero.heightForWidth(300);
    const int yielded = hero.yieldedHeightForWidth(300);
    EXPECT_EQ(bandsAt(full), 4U) << "the name, the battery's label and percentage, and \"+1 more\" below";
    hero.setYielded(true);
    // The space won has to be at least 15 pixels, about a line of text, and the hero must still be
    // in its wide form.
    EXPECT_LE(yielded, full - 15);
    EXPECT_TRUE(hero.isWide());
    // The further devices now share their rows with the percentage, so the two make one band and
    // the count falls from four to three.
    EXPECT_EQ(bandsAt(yielded), 3U) << "\"+1 more\" beside the percentage";
}

TEST_F(SystemStatusViewTest, SettingsHideTheHeadsetStatusAndTimerSections) {
    withPreferences = true;
    SettingsSchema settings;
    // The hub does have a headset, so its block is hidden by the setting and not for want of a
    // device. The output picker has no switch among these three and stays.
    settings.appearance.systemPage = {.showsHeadphones = false, .showsStatus = false, .showsTimerPresets = true};
    preferences.apply(settings);
    hub.setBluetooth(devices({"Studio Buds"}));
    EXPECT_FALSE(child<SystemListeningDeviceHero>().isVisible());
    EXPECT_FALSE(child<SystemMetric>().isVisible());
    EXPECT_TRUE(child<SystemAudioOutputPicker>().isVisible());

    // The same page is kept and given changed settings, so this also checks that sections follow a
    // change while the page is open.
    settings.appearance.systemPage.showsStatus = true;
    preferences.apply(settings);
    EXPECT_TRUE(child<SystemMetric>().isVisible());

    EXPECT_TRUE(child<SystemTimerSection>().isVisible());
    settings.appearance.systemPage.showsTimerPresets = false;
    preferences.apply(settings);
    EXPECT_FALSE(child<SystemTimerSection>().isVisible()) << "no countdown runs";
}

TEST_F(SystemStatusViewTest, VolumeChangesGoThroughTheDispatcherUnmutingOnce) {
    hub.setVolume({SystemSourcePhase::ready, VolumeContent{.level = 0.5, .isMuted = true, .deviceName = "Speakers"}});
    auto& slider = child<SystemVolumeSlider>();
    ASSERT_TRUE(slider.isVisible());
    // While muted the slider stands at 0, but the level of 0.5 is kept, and the steps below start
    // from it.
    EXPECT_EQ(slider.fraction(), 0);
    EXPECT_EQ(slider.accessibleDescription(), "Muted");

    // The owners only record, so the hub still says muted at 0.5 on the second press. Both presses
    // therefore ask for 0.5 + 0.0625, and the missing second "toggle mute" shows that the slider
    // remembers having asked; a second toggle would mute again.
    pressKey(slider, Qt::Key_Right);
    pressKey(slider, Qt::Key_Right);
    EXPECT_EQ(owners->calls, (std::vector<std::string>{"toggle mute", "set 0.562500", "set 0.562500"}));

    // Unmuted, then muted again: the next step unmutes once more.
    hub.setVolume({SystemSourcePhase::ready, VolumeContent{.level = 0.5, .isMuted = false}});
    EXPECT_EQ(slider.fraction(), 0.5);
    // Assistive technologies read the shown level and step it as the arrow keys do.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), "Volume");
    EXPECT_EQ(element->text(QAccessible::Value), "50%");
    owners->calls.clear();
    // A decrease from assistive technology takes the same step of 1/16 as the arrow keys, from 0.5
    // to 0.4375, and needs no unmuting here.
    element->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(owners->calls, (std::vector<std::string>{"set 0.437500"}));
    hub.setVolume({SystemSourcePhase::ready, VolumeContent{.level = 0.5, .isMuted = true}});
    owners->calls.clear();
    pressKey(slider, Qt::Key_Left);
    EXPECT_EQ(owners->calls, (std::vector<std::string>{"toggle mute", "set 0.437500"}));

    owners->calls.clear();
    shown<IslandIconButton>("Unmute")->click();
    EXPECT_EQ(owners->calls, std::vector<std::string>{"toggle mute"});

    // An output without a readable level still exists, so only the slider goes and a text takes
    // its place. Without a source, in the next step, the mute button goes as well.
    hub.setVolume({SystemSourcePhase::ready, VolumeContent{.level = std::nullopt}});
    EXPECT_FALSE(slider.isVisible());
    EXPECT_TRUE(showsText("Level unavailable"));
    hub.setVolume({SystemSourcePhase::unavailable, std::nullopt});
    EXPECT_TRUE(showsText("No audio outputs"));
    EXPECT_EQ(shown<IslandIconButton>("Mute"), nullptr);
}

// The slider, and so the keyboard focus ring drawn round it, keeps one place and width whatever the level
// its text beside it reads.
TEST_F(SystemStatusViewTest, TheVolumeSliderKeepsItsWidthWhateverTheLevel) {
    auto& slider = child<SystemVolumeSlider>();
    // Left, top, width and height on the page.
    std::optional<std::array<int, 4>> first;
    // The texts beside the slider differ in length, "50%", "5%", "100%" and "Muted", and each
    // could push it if the text had no fixed room.
    for (const VolumeContent& volume : {VolumeContent{.level = 0.5}, VolumeContent{.level = 0.05},
                                        VolumeContent{.level = 1.0}, VolumeContent{.level = 0.5, .isMuted = true}}) {
        hub.setVolume({SystemSourcePhase::ready, volume});
        // A changed text only posts a request for a new layout. Sending those requests now makes
        // the positions below the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_TRUE(slider.isVisible());
        SCOPED_TRACE(slider.accessibleDescription().toStdString());
        const QPoint at = slider.mapTo(&view(), QPoint(0, 0));
        const std::array frame{at.x(), at.y(), slider.width(), slider.height()};
        if (!first) first = frame;
        // Each frame is compared with the first and not with the one before it, so small shifts
        // cannot add up unnoticed.
        EXPECT_EQ(frame, *first);
    }
}

TEST_F(SystemStatusViewTest, PressingTheVolumeTrackSetsTheLevelUnderThePointer) {
    hub.setVolume({SystemSourcePhase::ready, VolumeContent{.level = 0.2, .isMuted = false}});
    auto& slider = child<SystemVolumeSlider>();
    ASSERT_TRUE(slider.isVisible());
    // A point at 80 % of the width, in the middle of the height, should ask for a level of about
    // 0.8.
    const QPointF at(slider.width() * 0.8, slider.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, slider.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, slider.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &release);
    // Press and release together make one request: the release must not set the level again, and
    // an unmuted volume needs no toggle.
    ASSERT_EQ(owners->calls.size(), 1U);
    ASSERT_TRUE(owners->calls[0].starts_with("set "));
    // The four characters of "set " are cut off, so "set 0.800000" is read as 0.8; anything from
    // 0.77 to 0.83 passes.
    EXPECT_NEAR(std::stod(owners->calls[0].substr(4)), 0.8, 0.03);
}

TEST_F(SystemStatusViewTest, StatusTilesAndNetworkLineFollowTheHub) {
    hub.setPower({SystemSourcePhase::ready, SystemPowerStatus{.hasBattery = true, .batteryPercent = 18}});
    hub.setConnectivity(
        {SystemSourcePhase::ready,
         ConnectivityContent{.isOnline = true, .interface = ConnectivityContent::InterfaceClass::wired}});
    const auto metrics = view().findChildren<SystemMetric*>();
    ASSERT_EQ(metrics.size(), 2);
    EXPECT_EQ(metrics[0]->accessibleName(), "Power");
    // The description joins the tile's value and its second line. The Focus tile, for which the
    // hub was given nothing, has only the value "Off".
    EXPECT_EQ(metrics[0]->accessibleDescription(), "18%, On battery");
    EXPECT_EQ(metrics[1]->accessibleDescription(), "Off");
    EXPECT_TRUE(showsText("Wired"));
}

TEST(SystemMetricGridTest, TakesAsManyColumnsAsFitAndStacksTheMetricsWhenNarrow) {
    const SystemMetricGrid::Spacing spacing{.minimumColumnWidth = 100, .column = 16, .row = 12};
    // Two columns need 100 + 16 + 100 = 216, so 215 still gives one. A width of 0 gives one as
    // well, never none, and 500 has room for four but is held to the two metrics there are.
    const struct {
        double width;
        int columns;
    } cases[] = {{0, 1}, {215, 1}, {216, 2}, {500, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(SystemMetricGrid::columnsFor(c.width, spacing, 2), c.columns) << c.width;

    // This test has no fixture, so the application that widgets require is made here; the column
    // count above is plain arithmetic and does without it.
    testing_support::qtApplication();
    auto* power = new QWidget;
    auto* focus = new QWidget;
    SystemMetricGrid grid(spacing, {power, focus});
    // The grid starts at 500 with two columns and is then narrowed to 215, so the same widgets
    // have to move from side by side to stacked.
    for (const auto& c : {cases[3], cases[1]}) {
        grid.resize(static_cast<int>(c.width), 120);
        grid.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.columns(), c.columns);
        // Equal top edges mean the two stand in one row, which must be so exactly when there are
        // two columns.
        EXPECT_EQ(power->geometry().top() == focus->geometry().top(), c.columns == 2) << c.width;
    }
}

}  // namespace
}  // namespace nimbrel
