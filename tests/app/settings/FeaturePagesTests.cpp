/*
 * Builds the real settings pages on a settings store and drives them as a person would, then
 * checks both the widgets and the stored document. The fixture stands in for the outside world:
 * its service methods hand the pages callbacks and observable values that read or record its
 * members. A test therefore sets up the stored settings with edit, builds a page, changes a member
 * or clicks a widget, and reads back the labels, the document and the recorded calls. Observable
 * members notify the page when set, whereas plain ones such as screens or profileStore take effect
 * when the page next asks for them. The fixture is declared before the pages in each test that
 * uses both, so it outlives the callbacks they hold.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include "app/bluetooth/HeadphoneArtworkView.h"
#include "app/settings/ActivitySettingsPages.h"
#include "app/settings/ApplicationChooserDialog.h"
#include "app/settings/DisplaysSettingsView.h"
#include "app/settings/NotificationSettingsPages.h"
#include "app/settings/SystemIntegrationSettingsContent.h"
#include "app/shell/SettingsStore.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// Compares the whole text and takes hidden widgets too, so a result proves that the widget exists
// and not that it shows. With several matches the first one found is returned, and null when there
// is none.
template <typename Widget>
Widget* childReading(const QWidget& root, const QString& text) {
    for (Widget* widget : root.findChildren<Widget*>()) {
        if (widget->text() == text) return widget;
    }
    return nullptr;
}

// Throws instead of returning null so that callers can bind a reference at once; the test
// framework reports the exception as a failure of that test, with the missing text in the message.
template <typename Widget>
Widget& requireChild(const QWidget& root, const QString& text) {
    Widget* widget = childReading<Widget>(root, text);
    if (widget == nullptr) throw std::runtime_error("no widget reads " + text.toStdString());
    return *widget;
}

// The children of a class without its own meta-object (findChildren would take every widget).
template <typename Widget>
std::vector<Widget*> childrenOfType(const QWidget& root) {
    std::vector<Widget*> found;
    // The results keep the order findChildren gives, and tests index into it: on the battery page,
    // slider 0 is the duration and slider 1 the threshold.
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (auto* typed = dynamic_cast<Widget*>(widget)) found.push_back(typed);
    }
    return found;
}

template <typename Widget>
Widget* firstOfType(const QWidget& root) {
    const auto found = childrenOfType<Widget>(root);
    return found.empty() ? nullptr : found.front();
}

// Whether a label of this text shows (rows a page replaced may linger hidden until they are deleted).
bool hasLabel(const QWidget& root, const QString& text) {
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        // Visibility is asked relative to root, so a label counts as showing even when the page
        // itself has not been shown, as long as nothing between the two is hidden.
        if (label->text() == text && label->isVisibleTo(&root)) return true;
    }
    return false;
}

// Rows added to a shown page are shown from the event loop.
bool shownSoon(const QWidget& page, const QString& text) {
    // Returns whether the label turned up, so callers expect on the result instead of checking the
    // label a second time.
    return testing_support::processEventsUntil([&] { return hasLabel(page, text); });
}

// The width doubles as the horizontal origin, so screens of different widths get different
// positions and also different names: 1440 gives a screen that pages call "1440×900". A width of 0
// is used for the built-in screen, which is named by its kind and not by its size.
DisplaySnapshot screenOf(double width, std::optional<std::string> uuid, bool builtIn = false) {
    DisplaySnapshot snapshot;
    snapshot.frame = {width, 0, width, 900};
    snapshot.displayUUID = std::move(uuid);
    snapshot.isBuiltIn = builtIn;
    return snapshot;
}

// Everything the feature pages read besides the settings, as values a test sets.
struct FeaturePagesFixture : SettingsPaneFixture {
    FeaturePagesFixture() {
        // The count goes up for each change the store reports, whoever made it, so a test that
        // prepares settings first has to reset it or remember its value.
        settings->setOnChange([this](const SettingsSchema&) { ++writes; });
    }

    // The General pane's alert-profile sections, as the pane adds them on a desktop without a volume popup.
    void addProfileSections(SettingsForm& form, SettingsPaneRefresh& refresh) {
        // The content object is a temporary that ends with this statement; form and refresh are
        // what remains, and the caller has to keep both for as long as the sections are in use.
        SystemIntegrationSettingsContent{
            .settings = settings->binding(&SettingsSchema::notifications, &NotificationSettings::systemIntegration),
            .desktopShowsVolumePopup = false,
            .reviewPermissions = [] {},
            .reviewSources = [] {}}
            .addSections(form, refresh);
    }
    // Sound previews are recorded as intents in the order they were asked for, and nothing is
    // played.
    NotificationPageServices notification(bool desktopShowsVolumePopup = false) {
        return {.desktopShowsVolumePopup = desktopShowsVolumePopup,
                .previewSound = [this](SystemSoundIntent intent) { previews.push_back(intent); }};
    }
    FocusPageServices focusServices() {
        // The profile flag is passed as a callback, so a test can flip profileStore after the page
        // is built. The flip itself notifies nobody; the page sees it the next time something
        // makes it refresh.
        return {.notification = notification(), .focus = ObservableReader(focus), .identifiesProfile = [this] {
                    return profileStore;
                }};
    }
    // Readers refer to the fixture's observables, so setting one of them reaches a page that is
    // already open. The hourly chime preview does nothing, which lets eventPreviews count the
    // event cue alone.
    CalendarPageServices calendarServices() {
        return {.safeMode = ObservableReader(safeMode),
                .calendars = ObservableReader(calendars),
                .isRequestingCalendars = ObservableReader(requesting),
                .sourceState = ObservableReader(calendarState),
                .requestCalendars = [this] { ++calendarRequests; },
                .openSources = [this] { ++sourcesOpened; },
                .previewEventCue = [this] { ++eventPreviews; },
                .previewHourlyChime = [] {}};
    }
    DisplaysPageServices displayServices() {
        return {.displays = [this] { return screens; },
                .observeScreens =
                    [this](std::function<void()> observer) {
                        // One observer is kept at a time: a second page built on the same fixture
                        // would replace the first one's.
                        screensChanged = std::move(observer);
                        // The pointer is null but the shared pointer still owns its deleter, which
                        // runs when the last copy goes. That is how the end of a page's
                        // observation empties screensChanged.
                        return std::shared_ptr<void>(nullptr, [this](void*) { screensChanged = {}; });
                    },
                .usedSubstituteDisplay = [this] { return usedSubstitute; },
                .application = [](const std::string& id) -> std::optional<HiddenApplicationPresentation> {
                    // Exactly one lower-case identifier resolves, so a stored identifier has to be
                    // normalized to be found, and any other one plays the part of an application
                    // that is not installed.
                    if (id != "org.example.mail") return std::nullopt;
                    return HiddenApplicationPresentation{id, "Mail", std::nullopt};
                },
                .installedApplications =
                    [] {
                        // Notes comes before Mail, and the identifiers have capitals, so that
                        // sorting by name and matching without regard to case both have something
                        // to do.
                        return std::vector<HiddenApplicationPresentation>{{"org.example.Notes", "Notes", std::nullopt},
                                                                          {"org.example.Mail", "Mail", "mail"}};
                    },
                .chooseApplications =
                    [this](const std::vector<HiddenApplicationPresentation>& choices) {
                        // Cleared at each call, so the list holds what the latest opening of the
                        // chooser offered.
                        offeredApplications.clear();
                        for (const auto& choice : choices)
                            offeredApplications.push_back(choice.name);
                        // The answer is whatever the test prepared, whether or not it was among
                        // the choices offered.
                        return chosenApplications;
                    }};
    }
    // Changes a copy of the current document and stores the whole of it, so values not touched by
    // the change stay and open pages refresh the way they do for a change made elsewhere.
    void edit(const std::function<void(SettingsSchema&)>& change) {
        SettingsSchema document = settings->document();
        change(document);
        settings->setSchema(document);
    }

    // Reported store changes, those made through edit included.
    int writes = 0;
    std::vector<SystemSoundIntent> previews;
    ObservableValue<SystemStatusHub::FocusSnapshot> focus;
    // Set this before the focus value when both change, because it does not notify by itself.
    bool profileStore = false;
    ObservableValue<bool> safeMode{false};
    ObservableValue<PermissionStatus> calendars{PermissionStatus::authorized};
    ObservableValue<bool> requesting{false};
    ObservableValue<CalendarHub::SourceState> calendarState{CalendarHub::SourceState::active};
    int calendarRequests = 0, sourcesOpened = 0, eventPreviews = 0;
    // Changing this list tells the page nothing; call screensChanged afterwards.
    std::vector<DisplaySnapshot> screens;
    // Empty while no page observes the screens; calling it then would throw.
    std::function<void()> screensChanged;
    bool usedSubstitute = false;
    std::vector<std::string> chosenApplications;
    std::vector<std::string> offeredApplications;
};

// Showing a page must not correct what it cannot represent. The stored values are picked to tempt
// a control into doing so: durations and a threshold between steps, a lead time that is no choice,
// a display that is gone and an application that is not installed.
TEST(FeaturePagesTest, OpeningEveryPageWritesNothingAndShowsStoredValuesOffTheGrid) {
    FeaturePagesFixture f;
    f.edit([](SettingsSchema& document) {
        document.notifications.battery.durationSeconds = 2.3;
        document.notifications.battery.lowBatteryThresholdPercent = 22;
        document.notifications.sound.durationSeconds = 1.6;
        document.notifications.sound.barStyle = HUDBarStyle::accent;
        document.sources.calendarLeadMinutes = 7;
        document.sources.calendarEnabled = true;
        document.displays.policy = DisplayPolicy::fixed("edid:gone");
        document.displays.hiddenInApplicationIDs = {"org.example.mail", "org.example.gone"};
        document.notifications.systemIntegration.timerAlertDestination = TimerAlertDestination::island;
    });
    // Preparing the document went through the store as well, so the count starts here.
    f.writes = 0;
    f.calendars.set(PermissionStatus::notDetermined);
    f.screens = {screenOf(0, "edid:a", true), screenOf(1440, "edid:b")};
    // Taken after the preparation, so the later comparison covers the entire document and not just
    // the fields set above.
    const SettingsSchema before = f.settings->document();

    BatterySettingsView battery(f.environment(), f.notification());
    BluetoothSettingsView bluetooth(f.environment(), f.notification());
    SoundSettingsView sound(f.environment(), f.notification());
    NetworkSettingsView network(f.environment());
    FocusSettingsView focus(f.environment(), f.focusServices());
    NowPlayingSettingsView nowPlaying(f.environment(), [] {});
    CalendarSettingsView calendar(f.environment(), f.calendarServices());
    ShelfSettingsView shelf(f.environment(), std::nullopt);
    DisplaysSettingsView displays(f.environment(), f.displayServices());
    SettingsForm general;
    SettingsPaneRefresh refresh(f.settings->schema());
    f.addProfileSections(general, refresh);
    const std::initializer_list<QWidget*> pages = {&battery,    &bluetooth, &sound, &network,  &focus,
                                                   &nowPlaying, &calendar,  &shelf, &displays, &general};
    for (QWidget* page : pages) {
        page->resize(560, 640);
        page->show();
    }
    // Lets the event loop deliver pending show and layout work, during which a control could still
    // write.
    testing_support::processEventsUntil([&] { return general.isVisible(); });
    f.settings->setSchema(f.settings->document());  // every refresh runs again

    EXPECT_EQ(f.writes, 0);
    EXPECT_EQ(f.settings->document(), before);
    // The text must carry the stored number itself: a slider that snapped to its own steps would
    // show a neighbour of 2.3 or 22 instead.
    const auto sliders = childrenOfType<SettingsValueSlider>(battery);
    ASSERT_EQ(sliders.size(), 2u);
    EXPECT_EQ(sliders[0]->valueText(), "2.3 s");
    EXPECT_EQ(sliders[1]->valueText(), "22 %");
    EXPECT_EQ(childrenOfType<SettingsValueSlider>(sound).front()->valueText(), "1.6 s");
    for (QComboBox* lead : calendar.findChildren<QComboBox*>())
        EXPECT_EQ(lead->currentIndex(), -1) << "a lead time that is no choice selects none";
    // The policy picker is the first combo box on the page. Its fixed display "edid:gone" matches
    // neither screen, yet it keeps an entry, so that the stored choice stays selected instead of
    // turning into another one.
    QComboBox* policy = displays.findChildren<QComboBox*>().front();
    EXPECT_EQ(policy->currentText(), "Only: Disconnected");
    EXPECT_TRUE(requireChild<QRadioButton>(general, "Island notification").isChecked());
    // With timer alerts sent to the island, the sound option for desktop alerts has nothing to act
    // on.
    EXPECT_FALSE(requireChild<QCheckBox>(general, "Sound for desktop timer alerts").isEnabled());
    // The "3D models" tile draws the sample headset's poster, still.
    const auto models = childrenOfType<HeadphoneArtworkView>(bluetooth);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]->picture().resourceName, "airpods-pro");
    EXPECT_EQ(models[0]->size(), QSize(38, 38));
    EXPECT_EQ(models[0]->player(), nullptr);
}

// While the knob is held the text follows it but the store does not; letting go makes the one
// write. A refresh caused by some other setting can arrive in between and must not disturb the
// drag.
TEST(FeaturePagesTest, AHeldSliderWritesOnlyWhenLetGoAndARefreshLeavesItsKnob) {
    FeaturePagesFixture f;
    NetworkSettingsView page(f.environment());
    SettingsValueSlider& duration = *childrenOfType<SettingsValueSlider>(page).at(0);
    QSlider& knob = duration.slider();
    // Marks the slider as held before moving it, as a mouse press would; without this the move
    // would count as a finished change and be stored straight away.
    knob.setSliderDown(true);
    knob.setSliderPosition(knob.maximum());
    EXPECT_EQ(duration.valueText(), "10.0 s");
    EXPECT_EQ(f.writes, 0);
    // Changes a different setting in mid-drag, which refreshes the page while the stored duration
    // still has its old value.
    f.edit([](SettingsSchema& document) { document.sources.connectivityEnabled = false; });
    EXPECT_EQ(knob.value(), knob.maximum()) << "a refresh does not pull the held knob back";

    knob.setSliderDown(false);
    EXPECT_EQ(f.settings->document().notifications.network.durationSeconds, 10);
    // The release has to write into the current document. Writing back a copy taken when the drag
    // began would turn connectivity on again.
    EXPECT_FALSE(f.settings->document().sources.connectivityEnabled);
}

TEST(FeaturePagesTest, BatteryThresholdGroupFollowsTheWarningAndPreviewsPlayWhateverTheSwitch) {
    FeaturePagesFixture f;
    BatterySettingsView page(f.environment(), f.notification());
    auto& warn = requireChild<QCheckBox>(page, "Warn on low battery");
    const auto sliders = childrenOfType<SettingsValueSlider>(page);
    auto* sound = firstOfType<SoundOptionRow>(page);
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sliders[1]->isEnabled());

    // Turning the warning off disables its threshold and its sound preview but leaves the stored
    // 20 alone, so turning it back on restores the same limit.
    warn.click();
    EXPECT_FALSE(f.settings->document().notifications.battery.warnOnLowBattery);
    EXPECT_FALSE(sliders[1]->isEnabled());
    EXPECT_FALSE(sound->previewButton().isEnabled());
    EXPECT_EQ(f.settings->document().notifications.battery.lowBatteryThresholdPercent, 20);

    warn.click();
    // The sound's own switch is off during both clicks; a preview lets the person hear the sound
    // before choosing it, so each click still plays once.
    sound->previewButton().click();
    sound->previewButton().click();
    EXPECT_FALSE(sound->toggle().isChecked());
    EXPECT_EQ(f.previews, (std::vector{SystemSoundIntent::lowBattery, SystemSoundIntent::lowBattery}));
    // The knob is not held here, so the new value is stored at once, and the maximum comes out as
    // 50 percent.
    sliders[1]->slider().setValue(sliders[1]->slider().maximum());
    EXPECT_EQ(f.settings->document().notifications.battery.lowBatteryThresholdPercent, 50);
}

// Management takes a popup and the complementary mode together; the first two rows have one of
// them each and must leave the page usable.
TEST(FeaturePagesTest, ManagedPagesLockTheirControlsAndKeepTheStoredSwitch) {
    const struct {
        bool popup;
        SystemAlertIntegrationMode mode;
        bool managed;
    } cases[] = {{false, SystemAlertIntegrationMode::complementary, false},
                 {true, SystemAlertIntegrationMode::custom, false},
                 {true, SystemAlertIntegrationMode::complementary, true}};
    for (const auto& c : cases) {
        // A new fixture for each row, so the stored switch checked below starts from its default
        // and not from an earlier case.
        FeaturePagesFixture f;
        f.edit([&](SettingsSchema& document) { document.notifications.systemIntegration.mode = c.mode; });
        BatterySettingsView battery(f.environment(), f.notification(c.popup));
        auto* header = firstOfType<SettingsKindHeaderRow>(battery);
        // A managed header reads as off and cannot be clicked, while the stored switch checked
        // further down stays on. Writing the displayed state back would lose the person's choice
        // once the desktop stops managing the kind.
        EXPECT_EQ(header->toggle().isChecked(), !c.managed);
        EXPECT_EQ(header->isEnabled(), !c.managed);
        EXPECT_EQ(childReading<QPushButton>(battery, "Desktop integration") != nullptr, c.managed);
        EXPECT_TRUE(f.settings->document().sources.powerEnabled);

        SoundSettingsView sound(f.environment(), f.notification(c.popup));
        // The sound page drops its header row whenever the desktop has a popup, in custom mode
        // too, unlike the battery page above.
        EXPECT_EQ(firstOfType<SettingsKindHeaderRow>(sound) == nullptr, c.popup);
    }
}

TEST(FeaturePagesTest, FocusGuidanceFollowsTheHubAndLeadsToTheRightTab) {
    FeaturePagesFixture f;
    f.edit([](SettingsSchema& document) { document.sources.focusEnabled = true; });
    FocusSettingsView page(f.environment(), f.focusServices());
    page.resize(560, 640);
    page.show();
    EXPECT_FALSE(hasLabel(page, "Focus Status access is needed"));

    // The label is checked straight after the set, without running the event loop, so the page has
    // to react within the notification.
    f.focus.set({SystemSourcePhase::needsPermission, std::nullopt});
    EXPECT_TRUE(hasLabel(page, "Focus Status access is needed"));
    EXPECT_TRUE(childReading<QCheckBox>(page, "Play sound when Focus turns on"));
    requireChild<QPushButton>(page, "Review permissions").click();

    // Goes first because this flag does not notify; the focus change on the next line makes the
    // page read it again.
    f.profileStore = true;
    f.focus.set({SystemSourcePhase::failed, std::nullopt});
    EXPECT_TRUE(hasLabel(page, "Focus status is unavailable"));
    EXPECT_TRUE(childReading<QCheckBox>(page, "Play sound on sleep focus"));
    // The button keeps its text, but for a failure it must lead to the sources tab. The list below
    // holds both visits in order, which shows that the target follows the current phase and not
    // the one the guidance first appeared with.
    requireChild<QPushButton>(page, "Review permissions").click();
    EXPECT_EQ(f.shownTabs, (std::vector<std::optional<SettingsTab>>{SettingsTab::permissions, SettingsTab::sources}));

    // The phase is still failed; switching the source off is enough to remove the guidance.
    f.edit([](SettingsSchema& document) { document.sources.focusEnabled = false; });
    EXPECT_FALSE(hasLabel(page, "Focus status is unavailable"));
}

// Follows one page through a whole course: off, turned on and asking, denied, allowed, paused by
// safe mode, and finally off with a refusal already given. The steps build on each other, and
// request and preview counts accumulate across them.
TEST(FeaturePagesTest, CalendarPageFollowsThePermissionAndTurnOnAsksOnlyWhenUndetermined) {
    FeaturePagesFixture f;
    f.calendars.set(PermissionStatus::notDetermined);
    CalendarSettingsView page(f.environment(), f.calendarServices());
    page.resize(560, 900);
    page.show();
    // These references are used until late in the test, so the page has to show and hide the same
    // buttons instead of building new ones when the permission changes.
    auto& turnOn = requireChild<QPushButton>(page, "Turn On");
    auto& allow = requireChild<QPushButton>(page, "Allow calendar…");
    QCheckBox* found = nullptr;
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        // Found by accessible name, because its visible text does not identify which sound it
        // belongs to or may be empty.
        if (box->accessibleName() == "Play sound on calendar event") found = box;
    }
    ASSERT_TRUE(found);
    QCheckBox& eventSound = *found;
    EXPECT_TRUE(turnOn.isVisibleTo(&page));
    // While the source is off, the missing permission is not brought up, although it is
    // undetermined.
    EXPECT_FALSE(allow.isVisibleTo(&page));

    turnOn.click();
    EXPECT_TRUE(f.settings->document().sources.calendarEnabled);
    // One click both stores the switch and asks for access, and it asks once.
    EXPECT_EQ(f.calendarRequests, 1);
    EXPECT_FALSE(turnOn.isVisibleTo(&page));
    EXPECT_TRUE(hasLabel(page, "Needs permission"));
    // A request is under way, so the button is disabled to keep a second one from starting.
    f.requesting.set(true);
    EXPECT_FALSE(allow.isEnabled());
    EXPECT_FALSE(eventSound.isEnabled());

    f.requesting.set(false);
    f.calendars.set(PermissionStatus::denied);
    EXPECT_TRUE(hasLabel(page, "Calendars unavailable — the calendar store is not running."));
    // Asking again cannot undo a refusal, so the button goes and the caption explains the state
    // instead.
    EXPECT_FALSE(allow.isVisibleTo(&page));
    EXPECT_TRUE(std::ranges::none_of(page.findChildren<QPushButton*>(), [](QPushButton* button) {
        return button->text() == "Open Desktop Settings";
    })) << "no button leads to the desktop's settings";

    f.calendars.set(PermissionStatus::authorized);
    EXPECT_TRUE(eventSound.isEnabled());
    // Permission is granted at this point, so safe mode alone is what disables the sound and
    // changes the caption.
    f.safeMode.set(true);
    EXPECT_FALSE(eventSound.isEnabled());
    EXPECT_TRUE(hasLabel(page, "Safe mode is active. Sources are paused until you reopen Nimbrel normally."));
    EXPECT_FALSE(requireChild<QPushButton>(page, "Desktop integration").isVisibleTo(&page));

    // Safe mode is still on from above; only the switch and the permission are changed for the
    // last step.
    f.edit([](SettingsSchema& document) { document.sources.calendarEnabled = false; });
    f.calendars.set(PermissionStatus::denied);
    requireChild<QPushButton>(page, "Turn On").click();
    EXPECT_EQ(f.calendarRequests, 1) << "a refused permission is not asked again";
    // Clicks each preview on the page. The chime's callback does nothing, so a count of one means
    // the event cue played exactly once.
    for (QToolButton* preview : page.findChildren<QToolButton*>()) {
        if (preview->accessibleName() == "Preview sound") preview->click();
    }
    EXPECT_EQ(f.eventPreviews, 1) << "the preview plays while its sound is off";
}

TEST(FeaturePagesTest, NowPlayingOffRowAndPreviewFollowTheSettings) {
    FeaturePagesFixture f;
    int opened = 0;
    NowPlayingSettingsView page(f.environment(), [&] { ++opened; });
    page.resize(560, 640);
    page.show();
    EXPECT_TRUE(hasLabel(page, "Off — no player is connected, so nothing plays on the island yet."));
    // Labels are matched by their whole text, so a longer title containing these words does not
    // count. The short form appears once the option to hide extras is on, which shows the sample
    // following the setting.
    EXPECT_FALSE(hasLabel(page, "Midnight Sun"));
    requireChild<QCheckBox>(page, "Hide media title extras").click();
    EXPECT_TRUE(hasLabel(page, "Midnight Sun"));
    // A single enabled player is enough to remove the off row.
    f.edit([](SettingsSchema& document) { document.sources.spotifyEnabled = true; });
    EXPECT_FALSE(hasLabel(page, "Off — no player is connected, so nothing plays on the island yet."));
    // The page does not switch tabs by itself; it calls the function it was built with.
    requireChild<QPushButton>(page, "Open Sources").click();
    EXPECT_EQ(opened, 1);
}

// The General pane's alert profile and the Now Playing page speak of this desktop: no other system's
// version, no player that does not run here.
TEST(FeaturePagesTest, TheProfileAndThePlayersAreThisDesktops) {
    FeaturePagesFixture f;
    SettingsForm general;
    SettingsPaneRefresh refresh(f.settings->schema());
    f.addProfileSections(general, refresh);
    NowPlayingSettingsView nowPlaying(f.environment(), [] {});
    EXPECT_NE(childReading<QLabel>(general, "Effective behavior on this desktop"), nullptr);
    for (const QWidget* page : std::initializer_list<const QWidget*>{&general, &nowPlaying}) {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            // The search looks inside each label's text and includes labels that are hidden, so a
            // wording that shows up only in some state is caught as well. It is case-sensitive, as
            // QString::contains is by default.
            for (const char* absent : {"version", "Apple Music", "Music or"}) {
                EXPECT_FALSE(label->text().contains(QLatin1String(absent))) << label->text().toStdString();
            }
        }
    }
}

TEST(FeaturePagesTest, ShelfClearButtonShowsWhileTheHistoryHoldsEntries) {
    FeaturePagesFixture f;
    ObservableValue<int> entries{0};
    // Declared after entries, so it is destroyed first and the subscription ends while the
    // observed value still exists.
    std::shared_ptr<void> alive;
    {
        ShelfSettingsView page(f.environment(),
                               ClipboardHistoryAccess{.hasItems = [&] { return entries.value() > 0; },
                                                      .clear = [&] { entries.set(0); },
                                                      .observeItems =
                                                          [&](std::function<void()> observer) {
                                                              auto subscription = std::make_shared<Subscription>(
                                                                  entries.addObserver([observer](int) { observer(); }));
                                                              // Keeps a second owner beside the one handed to the
                                                              // page, so that the count at the end can tell
                                                              // whether the page let go of its share.
                                                              alive = subscription;
                                                              return std::shared_ptr<void>(subscription);
                                                          }});
        page.resize(560, 640);
        page.show();
        auto& clear = requireChild<QPushButton>(page, "Clear Clipboard History");
        EXPECT_FALSE(clear.isVisibleTo(&page));
        entries.set(2);
        EXPECT_TRUE(clear.isVisibleTo(&page));
        // The button is not hidden by the click itself in any way the test could see apart:
        // clearing sets the count to 0, the observer fires, and the page asks hasItems again.
        clear.click();
        EXPECT_EQ(entries.value(), 0);
        EXPECT_FALSE(clear.isVisibleTo(&page));
    }
    // One owner means that just the test's copy is left; a page that leaked its observation would
    // leave two.
    EXPECT_EQ(alive.use_count(), 1) << "the page ends its observation when it goes";
}

TEST(FeaturePagesTest, DisplaysPageFollowsTheScreensAndWritesEachChoiceByTheEditRule) {
    FeaturePagesFixture f;
    f.screens = {screenOf(0, "edid:a", true), screenOf(1440, "edid:b"), screenOf(2880, "edid:c"),
                 screenOf(4320, std::nullopt)};
    f.edit([](SettingsSchema& document) { document.displays.policy = DisplayPolicy::fixed("edid:c"); });
    // Removes "edid:c" after it was stored as the fixed display, so the page opens on a choice
    // that is not connected.
    f.screens.erase(f.screens.begin() + 2);
    DisplaysSettingsView page(f.environment(), f.displayServices());
    page.resize(560, 900);
    page.show();
    QComboBox& picker = *page.findChildren<QComboBox*>().front();
    const auto items = [&] {
        QStringList texts;
        for (int index = 0; index < picker.count(); ++index)
            texts << picker.itemText(index);
        return texts;
    };
    // Four general choices come first, then one for each connected screen that has an identifier,
    // then the stored one that is missing. The fourth screen has no identifier to store, so it
    // gets no entry.
    EXPECT_EQ(items(), (QStringList{"Built-in display", "Primary display", "Display under pointer", "All displays",
                                    "Only: Built-in display", "Only: 1440×900", "Only: Disconnected"}));
    EXPECT_EQ(picker.currentIndex(), 6);
    const QString fallback = "The chosen display is unavailable right now; the primary display is used instead.";
    EXPECT_TRUE(hasLabel(page, fallback));
    EXPECT_EQ(page.findChildren<QCheckBox*>().size(), 4) << "two display switches beside the two toggles";

    f.screens.insert(f.screens.begin() + 2, screenOf(2880, "edid:c"));
    // The list change alone is silent; this call is the notification that makes the page read the
    // screens again.
    f.screensChanged();
    EXPECT_EQ(picker.currentText(), "Only: 2880×900");
    // Still seven entries: the returned screen takes the place of "Disconnected" instead of being
    // added beside it.
    EXPECT_EQ(picker.count(), 7);
    EXPECT_FALSE(hasLabel(page, fallback));

    // Emits the signal of a person's choice, which setting the index from code would not send.
    // Entry 5 follows the four general ones and the built-in screen, so it stands for "edid:b".
    Q_EMIT picker.activated(5);
    EXPECT_EQ(f.settings->document().displays.policy, DisplayPolicy::fixed("edid:b"));

    requireChild<QCheckBox>(page, "1440×900").click();
    EXPECT_EQ(f.settings->document().displays.disabledDisplayUUIDs, (std::set<std::string>{"edid:b"}));
    testing_support::processEventsUntil([&] { return childReading<QCheckBox>(page, "1440×900") != nullptr; });
    // Looked up again instead of kept from the first click, because a refresh may have replaced
    // the row in the meantime.
    requireChild<QCheckBox>(page, "1440×900").click();
    EXPECT_TRUE(f.settings->document().displays.disabledDisplayUUIDs.empty());

    EXPECT_TRUE(shownSoon(page, "No applications selected."));
    // The spaces and capitals have to be gone from what is stored: " Org.Example.Mail " becomes
    // "org.example.mail". The second identifier belongs to no installed application and is kept
    // all the same.
    f.chosenApplications = {" Org.Example.Mail ", "org.example.gone"};
    requireChild<QPushButton>(page, "Add applications…").click();
    // The fixture lists Notes first, so this order shows that the page sorts the choices by name.
    EXPECT_EQ(f.offeredApplications, (std::vector<std::string>{"Mail", "Notes"}));
    EXPECT_EQ(f.settings->document().displays.hiddenInApplicationIDs,
              (std::set<std::string>{"org.example.gone", "org.example.mail"}));
    EXPECT_TRUE(shownSoon(page, "Mail"));
    EXPECT_TRUE(shownSoon(page, "Not installed"));
    const int writes = f.writes;
    requireChild<QPushButton>(page, "Add applications…").click();
    EXPECT_EQ(f.writes, writes) << "adding what is stored already changes nothing";
    // The stored identifier is lower-case and the installed one is "org.example.Mail", so leaving
    // Mail out depends on comparing them without regard to case.
    EXPECT_EQ(f.offeredApplications, std::vector<std::string>{"Notes"}) << "Mail is hidden already";

    // The loop goes on over pointers gathered before the click, so a row replaced by the click
    // must not be deleted until control is back in the event loop.
    for (QToolButton* remove : page.findChildren<QToolButton*>()) {
        if (remove->accessibleName() == "Remove Mail") remove->click();
    }
    EXPECT_EQ(f.settings->document().displays.hiddenInApplicationIDs, (std::set<std::string>{"org.example.gone"}));
}

// Where the window system cannot leave the island out of captures, the switch never reads as on and
// working: it is off and disabled, and says why; where it can, the person's stored choice shows.
TEST(FeaturePagesTest, CaptureExclusionShowsWhetherTheWindowSystemCanDoIt) {
    FeaturePagesFixture f;
    // The stored choice is on for both passes, so an unchecked box in the first pass can come from
    // nothing but the missing ability.
    f.edit([](SettingsSchema& document) { document.displays.hideFromScreenCapture = true; });
    const QString reason =
        "Not available on this desktop: the window system cannot leave a window out of "
        "screenshots, recordings or screen shares, so the island always shows in them.";
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available ? "available" : "unavailable");
        DisplaysPageServices services = f.displayServices();
        // Overrides this one service after taking the fixture's usual set, so the two pages differ
        // in nothing else.
        services.captureExclusionAvailable = available;
        DisplaysSettingsView page(f.environment(), std::move(services));
        page.show();
        QCheckBox& hide = requireChild<QCheckBox>(page, "Hide Nimbrel from screen capture");
        EXPECT_EQ(hide.isChecked(), available);
        EXPECT_EQ(hide.isEnabled(), available);
        EXPECT_EQ(hasLabel(page, reason), !available);
        EXPECT_EQ(hasLabel(page,
                           "Requests that standard screenshots, recordings and screen shares omit the island. "
                           "Some third-party capture tools or an external camera can still record it."),
                  available);
    }
    // Checked after both pages have come and gone: showing the switch as off must not have written
    // that back.
    EXPECT_TRUE(f.settings->document().displays.hideFromScreenCapture) << "the stored choice stays";
}

TEST(FeaturePagesTest, TheApplicationChooserListsNamesAsPlainTextAndAddsWhatIsChecked) {
    // No fixture is built in this test, and a widget needs the application object to exist before
    // it is constructed.
    testing_support::qtApplication();
    // The three entries cover a name containing markup, an application without an icon and an icon
    // path that leads nowhere; each must still get its row.
    ApplicationChooserDialog chooser({{"org.example.Mail", "<b>Mail</b>", "mail"},
                                      {"org.example.Maps", "Maps", std::nullopt},
                                      {"org.example.Notes", "Notes", "/no/such/icon.png"}});
    auto& list = *chooser.findChild<QListWidget*>();
    auto& add = requireChild<QPushButton>(chooser, "Add…");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "<b>Mail</b>");
    EXPECT_FALSE(add.isEnabled());

    // The search ignores case, so "ma" finds "Maps". Rows that do not match are hidden and not
    // removed, which is why the indices used below stay valid.
    chooser.search("ma");
    EXPECT_FALSE(list.item(1)->isHidden());
    EXPECT_TRUE(list.item(2)->isHidden());
    list.item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(add.isEnabled());
    // Ticks a row the filter is hiding, to show that a choice does not depend on the search text
    // and survives its being cleared.
    list.item(2)->setCheckState(Qt::Checked);
    chooser.search("");
    EXPECT_FALSE(list.item(2)->isHidden());
    EXPECT_EQ(chooser.chosen(), (std::vector<std::string>{"org.example.Maps", "org.example.Notes"}));
}

}  // namespace
}  // namespace nimbrel
