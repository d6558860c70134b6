// The Sources page on Qt's offscreen platform with hand-answered snapshots: opening it writes nothing,
// and a source switched on is read again once the coordinator has acted on the edit.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/settings/CalendarAlertOverrideSettingsRow.h"
#include "app/settings/ManagedSourceAlertSettingsRow.h"
#include "app/settings/SourcesSettingsView.h"
#include "core/concurrency/ObservableValue.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using Snapshot = std::vector<SourceCapabilities>;

// Builds the page's services out of plain fields. A test sets the fields it needs and then gives
// coordinatorRevision a new value, which makes the page redraw and read them again.
struct SourcesPaneFixture : SettingsPaneFixture {
    SourcesPaneFixture() {
        // Counts the settings document's changes, so a test can show that opening the page writes
        // nothing and that one click writes once.
        settings->setOnChange([this](const SettingsSchema&) { ++changes; });
    }

    // The closures point back to this fixture, so it has to outlive the page. The tests declare it
    // first for that reason.
    SourcesPaneServices services() {
        return {
            .routes = {.capabilitiesSnapshot =
                           [this](std::function<void(Snapshot)> done) {
                               // The request is answered inside the call with the value focusRuns
                               // has at that moment, so captions are up to date as soon as a click
                               // or a new revision returns.
                               ++snapshotRequests;
                               done(
                                   focusRuns
                                       ? Snapshot{{.sourceID = SourceID::focus(), .state = CapabilityState::active}}
                                       : Snapshot{{.sourceID = SourceID::focus(), .state = CapabilityState::disabled}});
                           },
                       .bluetoothAuthorization = [] { return BluetoothAuthorizationState::authorized; }},
            .clock = clock,
            .safeMode = ObservableReader(safeMode),
            .desktopShowsVolumePopup = false,
            .revisions = [this] { return SourcesRevisions{.coordinator = coordinatorRevision.value()}; },
            .redrawWhen = {[this](std::function<void()> observer) {
                // The page's observer takes no argument, so the revision is dropped here. What
                // addObserver returns is passed on, leaving the subscription in the page's hands.
                return coordinatorRevision.addObserver([observer](std::uint64_t) { observer(); });
            }},
            .renewWhen = {},
            .playerStatus = [](MediaProviderID) { return std::string("Not installed"); },
            .playerPresence = [](MediaProviderID) { return MediaPlayerPresence::notInstalled; },
            .focusStoreUsable = [] { return false; },
            .clipboard =
                [] {
                    return std::pair<bool, std::int64_t>{false, 0};
                },
            .calendarPermission = [this] { return calendarPermission; },
            .isRequestingCalendars = [this] { return requestingCalendars; },
            .requestCalendars = [this] { ++calendarRequests; },
            .calendarState = [] { return CalendarHub::SourceState::needsPermission; },
            .calendars = [] { return std::vector<CalendarDescriptor>{}; }};
    }

    // Safe mode and the revision are observable and reach the page by themselves. The plain fields
    // below do not: a change to one shows up at the next redraw.
    ObservableValue<bool> safeMode{false};
    ObservableValue<std::uint64_t> coordinatorRevision{0};
    bool focusRuns = false;
    PermissionStatus calendarPermission = PermissionStatus::denied;
    bool requestingCalendars = false;
    int calendarRequests = 0;
    int snapshotRequests = 0;
    int changes = 0;
};

// Gives the first label found under the box's parent. A check box draws its own title and is no
// label, so in a source row the first label is the caption. The result is null when the parent
// holds no label.
QLabel* captionUnder(QCheckBox& box) {
    for (QLabel* label : box.parentWidget()->findChildren<QLabel*>())
        return label;
    return nullptr;
}

// The first control of the kind with the title, looked for under `root`.
template <typename Control>
Control* titled(QWidget& root, const QString& title) {
    // The search follows the object tree, so hidden controls are found too, and the text must
    // match exactly. A miss is recorded as a failure and returned as null, which lets the caller
    // stop with an ASSERT.
    for (Control* control : root.findChildren<Control*>()) {
        if (control->text() == title) return control;
    }
    ADD_FAILURE() << "no control " << title.toStdString();
    return nullptr;
}

QCheckBox* switchTitled(QWidget& pane, const QString& title) {
    return titled<QCheckBox>(pane, title);
}

QPushButton* buttonTitled(QWidget& root, const QString& title) {
    return titled<QPushButton>(root, title);
}

TEST(SourcePagesPaneTest, ASourceSwitchedOnIsReadAgainOnceTheCoordinatorHasStartedIt) {
    SourcesPaneFixture f;
    SourcesSettingsView pane(f.environment(), f.services());
    pane.resize(560, 700);
    pane.show();
    // Showing a window takes effect through the event loop, so events are run until the page
    // reports itself visible.
    testing_support::processEventsUntil([&] { return pane.isVisible(); });
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.snapshotRequests, 1);

    QCheckBox* focus = switchTitled(pane, "Focus");
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(captionUnder(*focus)->text(), "Off");
    // The click writes the setting and redraws at once, while the snapshot still reports Focus as
    // disabled.
    focus->click();
    EXPECT_TRUE(f.settings->document().sources.focusEnabled);
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(captionUnder(*focus)->text(), "Collecting…") << "read before the coordinator started the source";

    // The record must change before the revision does. Setting the revision runs the page's
    // observer and the snapshot route within the call, so the other way round the page would read
    // disabled again and stay at collecting.
    f.focusRuns = true;
    f.coordinatorRevision.set(1);
    EXPECT_EQ(captionUnder(*focus)->text(), "Active");
    // Still the one change made by the click: reading the source again does not touch the
    // settings.
    EXPECT_EQ(f.changes, 1);
}

// Every text the page shows, its switches', buttons' and labels'.
QStringList shownTexts(QWidget& root) {
    QStringList texts;
    // Labels and buttons are separate branches of Qt's widget classes, so no text is collected
    // twice. Check boxes count as buttons, and hidden widgets are included.
    for (QLabel* label : root.findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

// The players and the to-dos are named by what they are on this desktop: Spotify and every other player
// of the media bus, and the calendar store's task lists.
TEST(SourcePagesPaneTest, NamesThePlayersAndTheTasksByWhatTheyAreOnThisDesktop) {
    SourcesPaneFixture f;
    SourcesSettingsView pane(f.environment(), f.services());
    pane.resize(560, 700);
    pane.show();
    testing_support::processEventsUntil([&] { return pane.isVisible(); });
    EXPECT_NE(switchTitled(pane, "Other players"), nullptr);
    EXPECT_NE(switchTitled(pane, "Spotify"), nullptr);
    EXPECT_NE(switchTitled(pane, "Calendar task lists"), nullptr);
    for (const QString& shown : shownTexts(pane)) {
        // The comparison is case-sensitive, so these names are caught as written and a lower-case
        // word in a sentence does not trip it.
        for (const char* absent : {"Apple Music", "Things", "Music or"}) {
            EXPECT_FALSE(shown.contains(QLatin1String(absent))) << shown.toStdString();
        }
    }
}

TEST(SourcePagesPaneTest, TheCalendarSectionSaysWhatIsMissingAndOffersTheWayBack) {
    SourcesPaneFixture f;
    // Set before the page is built. Access that was never asked for is the state in which
    // switching the calendar on has to send a request.
    f.calendarPermission = PermissionStatus::notDetermined;
    SourcesSettingsView pane(f.environment(), f.services());
    pane.resize(560, 700);
    pane.show();
    testing_support::processEventsUntil([&] { return pane.isVisible(); });
    QCheckBox* calendar = switchTitled(pane, "Next event on the island");
    ASSERT_NE(calendar, nullptr);
    QPushButton* allow = buttonTitled(pane, "Allow calendar…");
    ASSERT_TRUE(allow);
    // The calendar's note on the alert profile has this button, as the managed rows do.
    QPushButton* integration = nullptr;
    for (QWidget* widget : pane.findChildren<QWidget*>()) {
        // Other rows can have a button with the same title, so the row is found by its class first
        // and the button is then looked up inside it.
        if (dynamic_cast<CalendarAlertOverrideSettingsRow*>(widget))
            integration = buttonTitled(*widget, "Desktop integration");
    }
    ASSERT_TRUE(integration);
    // Asks whether the widget would be seen whenever the page is, so a control the page has hidden
    // counts as hidden whatever the state of the window.
    const auto shown = [&](QWidget* widget) { return widget->isVisibleTo(&pane); };
    EXPECT_EQ(captionUnder(*calendar)->text(), "Off — calendar events are not read.");
    // The button exists from the start and is merely hidden, which is why it could be looked up
    // before the calendar was switched on.
    EXPECT_FALSE(shown(allow));

    calendar->click();
    EXPECT_EQ(f.calendarRequests, 1) << "switched on while access was never asked for";
    EXPECT_EQ(captionUnder(*calendar)->text(), "Needs permission");
    EXPECT_TRUE(shown(allow));
    // While the request is under way the button can no longer be pressed. The flag is a plain
    // field, so the new revision is what makes the page notice.
    f.requestingCalendars = true;
    f.coordinatorRevision.set(1);
    EXPECT_FALSE(allow->isEnabled());

    f.requestingCalendars = false;
    // Denied reads as a store that is not running. Asking again would not help, so the button to
    // allow access goes away.
    f.calendarPermission = PermissionStatus::denied;
    f.coordinatorRevision.set(2);
    EXPECT_EQ(captionUnder(*calendar)->text(), "Calendars unavailable — the calendar store is not running.");
    EXPECT_FALSE(shown(allow));
    EXPECT_TRUE(std::ranges::none_of(pane.findChildren<QPushButton*>(), [](QPushButton* button) {
        return button->text() == "Open Desktop Settings";
    })) << "a stopped store is no desktop setting";
    EXPECT_FALSE(shown(integration)) << "calendar alerts are on";

    // The copy is taken after the click, so it carries the calendar's switch as on. Writing the
    // whole document back then changes the alert flag alone.
    SettingsSchema document = f.settings->document();
    document.notifications.systemIntegration.calendarAlerts = false;
    f.settings->setSchema(document);
    ASSERT_TRUE(shown(integration));
    integration->click();
    EXPECT_EQ(f.shownTabs.back(), SettingsTab::general);

    // No revision is needed, since the page follows safe mode directly. Calendar alerts are still
    // off, so it is safe mode that hides the integration button here.
    f.safeMode.set(true);
    EXPECT_EQ(captionUnder(*calendar)->text(),
              "Safe mode is active. Sources are paused until you reopen Nimbrel normally.");
    EXPECT_FALSE(shown(integration));
    EXPECT_FALSE(shown(allow));
}

TEST(SourcePagesPaneTest, AManagedRowPutsItsStateUnderTheNameWhereBothDoNotFitOnOneLine) {
    // Qt needs an application object before the first widget is constructed, and this test builds
    // a bare row without the pane fixture.
    testing_support::qtApplication();
    ManagedSourceAlertSettingsRow row("Battery notifications", "Off in this profile", "Live status remains.", [] {});
    QLabel* title = nullptr;
    QLabel* status = nullptr;
    for (QLabel* label : row.findChildren<QLabel*>()) {
        if (label->text() == "Battery notifications") title = label;
        if (label->text() == "Off in this profile") status = label;
    }
    ASSERT_TRUE(title && status);
    row.resize(600, 160);
    row.show();
    // True while the status begins above the title's lower edge, so the two overlap in height.
    // Geometry is relative to the parent widget, which makes the numbers comparable for labels
    // that share one.
    const auto sameLine = [&] { return status->geometry().top() < title->geometry().bottom(); };
    // The layout places the labels while events run, so the test waits for the result and does not
    // read the geometry straight after the resize.
    testing_support::processEventsUntil([&] { return row.isVisible() && sameLine(); });
    EXPECT_TRUE(row.isWide());
    EXPECT_GT(status->geometry().left(), title->geometry().left());

    // Too narrow for both texts side by side. The height goes from 160 to 260 to leave room for
    // the stacked form.
    row.resize(130, 260);
    testing_support::processEventsUntil([&] { return !sameLine(); });
    EXPECT_FALSE(row.isWide());
    // The exact opposite of sameLine: the status starts at or below the title's lower edge.
    EXPECT_GE(status->geometry().top(), title->geometry().bottom());
    EXPECT_LT(status->font().pointSizeF(), title->font().pointSizeF()) << "the state in the caption style";
}

}  // namespace
}  // namespace nimbrel
