// The readiness of the enabled content sources and the wording the sources, privacy and diagnostics
// pages derive from it: which sources are listed, which page fixes each, and the captions.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/settings/PermissionsPagePresentation.h"
#include "app/settings/SourceActivityStatusPresentation.h"
#include "app/settings/SourceReadinessPolicy.h"
#include "app/settings/SourcesPagePresentation.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using Tab = SettingsTab;
using State = CapabilityState;

// Clears the switches that are on by default. The others start off, so this leaves no source
// enabled, and what the policy still lists is there regardless of its switch.
SourceSettings allSwitchesOff() {
    SourceSettings settings;
    settings.volumeEnabled = settings.powerEnabled = settings.connectivityEnabled = settings.timerEnabled = false;
    return settings;
}

// The detail is filled in on purpose: a caption that let it through would no longer equal the
// expected text.
SourceCapabilities record(const SourceID& id, State state) {
    return {.sourceID = id, .state = state, .detail = "a detail never shown"};
}

TEST(SourceReadinessPolicyTest, ListsTheLiveStatusSourcesWhateverTheirSwitchesAsCollectingUntilTheyReport) {
    // The snapshot is empty, so each listed source is given the disabled state, which the policy
    // words as collecting.
    const auto items = SourceReadinessPolicy::items(allSwitchesOff(), {}, false);
    EXPECT_EQ(items, (std::vector<SourceReadinessItem>{{SourceID::volume(), State::disabled, Tab::sources},
                                                       {SourceID::power(), State::disabled, Tab::sources},
                                                       {SourceID::connectivity(), State::disabled, Tab::sources}}));
    EXPECT_EQ(SourceReadinessPolicy::statusTitle(items.front().state), "Collecting…");
    // All three count, because a source that has not reported yet is not active. An item without a
    // page to go to is one that needs no attention.
    EXPECT_EQ(SourceReadinessPolicy::attentionTitle(SourceReadinessPolicy::attentionCount(items)),
              SettingsText::format("%d items need attention", 3));
}

TEST(SourceReadinessPolicyTest, WalksTheEnabledSourcesInItsFixedOrderAndSendsEachToThePageThatFixesIt) {
    SourceSettings settings;
    // The timer is on by default; switching it off shows that a source without a live status
    // leaves the list with its switch.
    settings.timerEnabled = false;
    // Spotify alone is enough to bring in the media source, which is listed once for its players.
    settings.spotifyEnabled = settings.calendarEnabled = settings.bluetoothAudioEnabled = true;
    settings.toDosEnabled = settings.focusEnabled = true;
    // The records come in a different order from the expected items, so the order of the result
    // must come from the policy and not from the snapshot.
    const std::vector<SourceCapabilities> snapshot{
        record(SourceID::focus(), State::needsPermission),
        record(SourceID::tasks(), State::needsPermission),
        record(SourceID::bluetoothAudio(), State::needsPermission),
        record(SourceID::calendar(), State::failed),
        record(SourceID::media(), State::notImplemented),
        record(SourceID::volume(), State::active),
        record(SourceID::volume(), State::failed),  // only the first record of a source counts
        record(SourceID::power(), State::unsupported),
        record(SourceID::connectivity(), State::disabled)};

    const auto items = SourceReadinessPolicy::items(settings, snapshot, false);

    // A missing permission leads to the permissions page for Bluetooth audio and Focus, but to the
    // sources page for the task lists. The other states that need attention lead to the sources
    // page, and an active source has no page.
    EXPECT_EQ(items, (std::vector<SourceReadinessItem>{
                         {SourceID::volume(), State::active, std::nullopt},
                         {SourceID::power(), State::unsupported, Tab::sources},
                         {SourceID::connectivity(), State::disabled, Tab::sources},
                         {SourceID::media(), State::notImplemented, Tab::sources},
                         {SourceID::calendar(), State::failed, Tab::sources},
                         {SourceID::bluetoothAudio(), State::needsPermission, Tab::permissions},
                         {SourceID::tasks(), State::needsPermission, Tab::sources},
                         {SourceID::focus(), State::needsPermission, Tab::permissions},
                     }));
    // Eight items less the active volume. Had its second record counted, volume would be failed
    // and the count 8.
    EXPECT_EQ(SourceReadinessPolicy::attentionCount(items), 7);
    // With the same settings and snapshot, safe mode alone empties the list.
    EXPECT_TRUE(SourceReadinessPolicy::items(settings, snapshot, true).empty());
}

TEST(SourceReadinessPolicyTest, NamesEachSourceAndSumsUpTheAttentionCount) {
    // The additional parentheses keep the commas inside the braces from being read as separators
    // of the macro's arguments.
    EXPECT_EQ((SourceReadinessItem{SourceID::tasks(), State::disabled, std::nullopt}.title()), "Calendar task lists");
    EXPECT_EQ((SourceReadinessItem{SourceID::bluetoothAudio(), State::disabled, std::nullopt}.title()),
              "Bluetooth audio");
    // An identifier the policy does not know gets the general title instead of an empty one.
    EXPECT_EQ((SourceReadinessItem{SourceID("weather"), State::disabled, std::nullopt}.title()), "Sources");
    // None and one have sentences of their own; from 2 on, the number is put into the plural
    // format.
    EXPECT_EQ(SourceReadinessPolicy::attentionTitle(0),
              SettingsText::key("Sources report no permission or startup errors."));
    EXPECT_EQ(SourceReadinessPolicy::attentionTitle(1), SettingsText::key("1 item needs attention"));
    EXPECT_EQ(SourceReadinessPolicy::attentionTitle(2), SettingsText::format("%d items need attention", 2));
}

// One row of inputs and the caption they give. A runtimeStatus of nullopt means the source has not
// reported, and livePersists marks a source whose live status goes on while its notifications are
// off.
struct CaptionCase {
    const char* name;
    bool savedEnabled;
    bool safeMode;
    std::optional<SettingsText> runtimeStatus;
    bool livePersists;
    SettingsText expected;
};

class SourceCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

// The first rule that applies gives the caption: the switch being off, then safe mode, then the
// runtime status, and collecting when there is none. The rows set a later input as well where the
// order matters.
TEST_P(SourceCaptionTest, WordsTheSwitchFromItsSavedValueSafeModeAndTheRuntimeStatus) {
    const auto& row = GetParam();
    EXPECT_EQ(
        SourceActivityStatusPresentation::caption(row.savedEnabled, row.safeMode, row.runtimeStatus, row.livePersists),
        row.expected);
}

// The last row passes an active status and still expects off, and the row before it expects the
// live-status wording although safe mode is on. The row with tags in its status shows that such
// text is handed on unchanged and not looked up as a key.
INSTANTIATE_TEST_SUITE_P(
    Captions, SourceCaptionTest,
    ::testing::Values(CaptionCase{"onCollecting", true, false, std::nullopt, false, SettingsText::key("Collecting…")},
                      CaptionCase{"onWithStatusAsGiven", true, false, SettingsText::verbatim("<b>Connected</b>"), true,
                                  SettingsText::verbatim("<b>Connected</b>")},
                      CaptionCase{"onInSafeMode", true, true, SettingsText::key("Active"), false,
                                  SettingsText::key(safeModeSentence)},
                      CaptionCase{"offWithLiveStatusEvenInSafeMode", false, true, std::nullopt, true,
                                  SettingsText::key("Notifications off — live status remains available.")},
                      CaptionCase{"offWithoutLiveStatus", false, false, SettingsText::key("Active"), false,
                                  SettingsText::key("Off")}),
    testing_support::CaseName());

TEST(SourceCaptionTest, ClipboardCaptionFollowsTheSwitchSafeModeAndTheHub) {
    using SourceActivityStatusPresentation::clipboardCaption;
    // The arguments are the switch, safe mode, whether the source has started and the item count.
    // All the later ones are set here, so this shows that the switch being off is decided first.
    EXPECT_EQ(clipboardCaption(false, true, true, 4), SettingsText::key("Off — the clipboard is not monitored."));
    EXPECT_EQ(clipboardCaption(true, true, true, 4), SettingsText::key(safeModeSentence));
    // The count of 4 is ignored until the source has started.
    EXPECT_EQ(clipboardCaption(true, false, false, 4), SettingsText::key("Waiting for the clipboard source to start."));
    // An empty clipboard history is still an active source, so zero goes through the same format
    // as other counts.
    EXPECT_EQ(clipboardCaption(true, false, true, 0), SettingsText::format("Active in memory — %d items", 0));
}

// A source just switched on still reports disabled until the coordinator has started it: it reads as
// collecting, never "Off" under its switch. Live-status sources say they stay live.
TEST(SourcesPagePresentationTest, SourceRowsReadTheFirstRecordOfTheirSource) {
    using SourcesPagePresentation::sourceCaption;
    // The task lists and connectivity have no record here, which lets the checks below compare a
    // missing record with a disabled one.
    const std::vector<SourceCapabilities> snapshot{record(SourceID::timer(), State::disabled),
                                                   record(SourceID::focus(), State::needsPermission)};
    EXPECT_EQ(sourceCaption(SourceID::timer(), true, false, snapshot), SettingsText::key("Collecting…"));
    EXPECT_EQ(sourceCaption(SourceID::focus(), true, false, snapshot), SettingsText::key("Needs permission"));
    // A missing record reads the same as the timer's disabled one above: the source is on and has
    // not started yet.
    EXPECT_EQ(sourceCaption(SourceID::tasks(), true, false, snapshot), SettingsText::key("Collecting…"));
    // Connectivity keeps its live status with the switch off, whereas the task lists below simply
    // read as off.
    EXPECT_EQ(sourceCaption(SourceID::connectivity(), false, false, snapshot),
              SettingsText::key("Notifications off — live status remains available."));
    EXPECT_EQ(sourceCaption(SourceID::tasks(), false, false, snapshot), SettingsText::key("Off"));
}

// A player's row says its switch is off, or safe mode, with the note its presence calls for (none while the
// player was never looked for). Switched on, it reads as collecting, with no note, until the media source
// asks the player and the first look for it is answered; then it gives the player's own line.
TEST(SourcesPagePresentationTest, APlayerRowSaysNothingOfThePlayerUntilItIsLookedFor) {
    using SourcesPagePresentation::playerStartNote;
    using Presence = MediaPlayerPresence;
    const SettingsText collecting = SettingsText::key("Collecting…");
    // The status is the player's own line and stays nullopt until the media source has asked the
    // player; the presence is what the search for an installed or running player found.
    struct RowCase {
        const char* name;
        bool on;
        bool safeMode;
        std::optional<std::string> status;
        Presence presence;
        SettingsText caption;
        // Whether the row carries the note of the player's presence.
        bool noted;
    };
    // Two rows share the presence unknown: without a status it gives no note, and with the
    // player's own line it does. The status "Collecting…" comes back as the page's keyed text,
    // while other lines are taken verbatim.
    const RowCase cases[] = {
        {"off", false, false, std::nullopt, Presence::notRunning, SettingsText::key("Off"), true},
        {"offNeverLookedFor", false, false, std::nullopt, Presence::unread, SettingsText::key("Off"), false},
        {"safeMode", true, true, std::nullopt, Presence::notInstalled, SettingsText::key(safeModeSentence), true},
        {"justSwitchedOn", true, false, std::nullopt, Presence::unknown, collecting, false},
        {"looking", true, false, "Collecting…", Presence::unread, collecting, false},
        {"connected", true, false, "Connected to mpv", Presence::running, SettingsText::verbatim("Connected to mpv"),
         false},
        {"noPlayer", true, false, "No player running", Presence::unknown, SettingsText::verbatim("No player running"),
         true},
    };
    for (const RowCase& row : cases) {
        // The loop runs all rows in one test, so the row's name is attached to each failure inside
        // it.
        SCOPED_TRACE(row.name);
        const SourcesPagePresentation::MediaPlayerRowPresentation shown =
            SourcesPagePresentation::mediaPlayerRow(row.on, row.safeMode, row.status, row.presence);
        EXPECT_EQ(shown.caption, row.caption);
        EXPECT_EQ(shown.startNote, row.noted ? playerStartNote(row.presence) : std::nullopt);
        // Without this check a playerStartNote that returned nothing would satisfy the comparison
        // above, with both sides empty, although the row is meant to carry a note.
        if (row.noted) {
            EXPECT_TRUE(shown.startNote.has_value());
        }
    }
}

TEST(SourcesPagePresentationTest, ReadinessLineSaysSafeModeThenCollectingThenTheCount) {
    using SourcesPagePresentation::readinessLabel;
    using Tone = SettingsStatusTone;
    // Safe mode, collecting and a count of 3 are all given at once, and the next line drops safe
    // mode alone, so the two together show which one wins.
    EXPECT_EQ(readinessLabel(true, true, 3),
              (SettingsStatusLabel{SettingsText::key(safeModeSentence), "pause.circle"}));
    EXPECT_EQ(readinessLabel(false, true, 3), (SettingsStatusLabel{SettingsText::key("Collecting…"), "hourglass"}));
    // Nothing to attend to is the one case here that turns green.
    EXPECT_EQ(readinessLabel(false, false, 0).tone, Tone::green);
    // A count of 1 goes through the same format as larger ones, unlike the policy's
    // attentionTitle, which has a separate sentence for it.
    EXPECT_EQ(readinessLabel(false, false, 1),
              (SettingsStatusLabel{SettingsText::format("%d sources need attention", 1),
                                   "exclamationmark.triangle.fill", Tone::orange}));
}

// The two inputs are whether the desktop shows its own volume popup and the integration profile;
// the two results are whether the sound and the battery rows are handed to the desktop.
struct ManagedCase {
    const char* name;
    bool desktopShowsVolumePopup;
    SystemAlertIntegrationMode mode;
    bool soundManaged;
    bool batteryManaged;
};

class ManagedAlertTest : public ::testing::TestWithParam<ManagedCase> {};

TEST_P(ManagedAlertTest, SoundAndBatteryRowsAreManagedByADesktopWithItsOwnVolumePopupByProfile) {
    const auto& row = GetParam();
    SystemIntegrationSettings integration;
    // The mode is the only field set, so the integration's other fields take part with their
    // defaults.
    integration.mode = row.mode;
    using SourcesPagePresentation::sourceAlertIsManagedBySystem;
    const bool popup = row.desktopShowsVolumePopup;
    EXPECT_EQ(sourceAlertIsManagedBySystem(SourceID::volume(), popup, integration), row.soundManaged);
    EXPECT_EQ(sourceAlertIsManagedBySystem(SourceID::power(), popup, integration), row.batteryManaged);
    // Focus is asked about in every row and is not managed in any of them, whatever the popup and
    // the profile.
    EXPECT_FALSE(sourceAlertIsManagedBySystem(SourceID::focus(), popup, integration));
}

// Without a popup even the complementary profile manages neither row. With one, the custom profile
// hands over sound alone, and the complementary profile hands over sound and battery.
INSTANTIATE_TEST_SUITE_P(
    Desktops, ManagedAlertTest,
    ::testing::Values(ManagedCase{"noPopup", false, SystemAlertIntegrationMode::complementary, false, false},
                      ManagedCase{"popupCustom", true, SystemAlertIntegrationMode::custom, true, false},
                      ManagedCase{"popupComplementary", true, SystemAlertIntegrationMode::complementary, true, true}),
    testing_support::CaseName());

TEST(SourcesPagePresentationTest, TheCalendarSectionShowsWhatTheSwitchPermissionProfileAndSafeModeAllow) {
    using Section = SourcesPagePresentation::CalendarSectionPresentation;
    const auto granted = PermissionStatus::authorized;
    // A section lists the parts that show; parts left out are false. Switched off, it shows
    // nothing, even in safe mode. The alert override appears when alerts are off or safe mode is
    // on, and recovery goes away in safe mode. The choices need permission, and the lead time also
    // needs alerts on and safe mode off.
    const struct {
        bool enabled;
        bool alerts;
        bool safeMode;
        PermissionStatus permission;
        Section shown;
    } cases[] = {
        {false, false, true, granted, {}},
        {true, true, false, granted, {.recovery = true, .choices = true, .leadTimeEnabled = true}},
        {true, true, false, PermissionStatus::denied, {.recovery = true}},
        {true, false, false, granted, {.alertOverride = true, .recovery = true, .choices = true}},
        {true, true, true, granted, {.alertOverride = true, .choices = true}},
        {true, true, true, PermissionStatus::notDetermined, {.alertOverride = true}},
    };
    for (const auto& c : cases) {
        SettingsSchema document;
        document.sources.calendarEnabled = c.enabled;
        document.notifications.systemIntegration.calendarAlerts = c.alerts;
        // The rows have no names, so a failure prints the inputs in order: the switch, the alerts,
        // safe mode and the permission as a number.
        EXPECT_EQ(SourcesPagePresentation::calendarSection(document, c.safeMode, c.permission), c.shown)
            << c.enabled << c.alerts << c.safeMode << static_cast<int>(c.permission);
    }
}

// A record of nullopt means that the snapshot holds nothing for Bluetooth audio, which is not the
// same input as a record that says disabled.
struct BluetoothStatusCase {
    const char* name;
    bool enabled;
    bool safeMode;
    BluetoothAuthorizationState authorization;
    std::optional<State> record;
    BluetoothSourceStatusPresentation expected;
};

class BluetoothStatusTest : public ::testing::TestWithParam<BluetoothStatusCase> {};

TEST_P(BluetoothStatusTest, DecidesTheStatusLine) {
    const auto& row = GetParam();
    std::vector<SourceCapabilities> snapshot;
    // The call makes a snapshot entry out of the row's state, and a row without one leaves the
    // snapshot empty.
    if (row.record) snapshot.push_back(record(SourceID::bluetoothAudio(), *row.record));
    EXPECT_EQ(SourcesPagePresentation::bluetoothStatus(row.enabled, row.safeMode, row.authorization, snapshot),
              row.expected);
}

using Auth = BluetoothAuthorizationState;
using Shown = BluetoothSourceStatusPresentation;
// Decided in the order switch, safe mode, authorization, record. The earlier rows pass an active
// record that must not win, for example restricted with active gives denied. Once authorized, the
// record decides: a missing and a disabled one both read as collecting, and failed reads as
// limited.
INSTANTIATE_TEST_SUITE_P(
    States, BluetoothStatusTest,
    ::testing::Values(
        BluetoothStatusCase{"offEvenWhenDenied", false, true, Auth::denied, State::active, Shown::off},
        BluetoothStatusCase{"safeMode", true, true, Auth::restricted, std::nullopt, Shown::safeMode},
        BluetoothStatusCase{"restrictedIsDenied", true, false, Auth::restricted, State::active, Shown::denied},
        BluetoothStatusCase{"waiting", true, false, Auth::notDetermined, State::active, Shown::waitingForPermission},
        BluetoothStatusCase{"noRecord", true, false, Auth::authorized, std::nullopt, Shown::collecting},
        BluetoothStatusCase{"disabledRecord", true, false, Auth::authorized, State::disabled, Shown::collecting},
        BluetoothStatusCase{"active", true, false, Auth::authorized, State::active, Shown::active},
        BluetoothStatusCase{"failedIsLimited", true, false, Auth::authorized, State::failed, Shown::limited},
        BluetoothStatusCase{"notImplemented", true, false, Auth::authorized, State::notImplemented, Shown::unavailable},
        BluetoothStatusCase{"needsPermission", true, false, Auth::authorized, State::needsPermission,
                            Shown::needsPermission}),
    testing_support::CaseName());

// A stopped or absent service reads as unavailable, in this desktop's own terms.
TEST(SourcesPagePresentationTest, StoppedServicesReadAsUnavailable) {
    EXPECT_EQ(SourcesPagePresentation::capabilityText(State::unsupported), "Unavailable");
    // The sentences are compared word for word, so a reworded caption has to be changed here as
    // well.
    EXPECT_EQ(SourcesPagePresentation::caption(Shown::unavailable),
              "Bluetooth is unavailable: BlueZ is not running, or no adapter is present.");
    EXPECT_EQ(SourcesPagePresentation::caption(Shown::denied),
              "Bluetooth access is refused by the system bus's policy.");
    EXPECT_EQ(SourcesPagePresentation::focusCaption(true),
              "Nimbrel reads Focus changes from the Focus store on this computer. It never changes your Focus or "
              "sends profile names to a server.");
}

TEST(PermissionsPagePresentationTest, BadgesAndActionLinesFollowTheStatuses) {
    using namespace PermissionsPagePresentation;
    using Tone = SettingsStatusTone;
    // An unsupported permission is shown in the quiet tone, while a denied one is orange because
    // the service ought to be there.
    EXPECT_EQ(badge(PermissionStatus::unsupported), (Badge{"Unavailable on this desktop", Tone::secondary}));
    EXPECT_EQ(badge(PermissionStatus::denied), (Badge{"Unavailable", Tone::orange}));
    // The badges know no restricted state, so badgeStatus turns it into the one that reads as
    // unavailable.
    EXPECT_EQ(badge(badgeStatus(Auth::restricted)), (Badge{"Unavailable", Tone::orange}));
    // Without a Bluetooth service nothing is allowed, and there is nothing to switch on to ask for it.
    EXPECT_EQ(badge(badgeStatus(std::nullopt)), (Badge{"Unavailable", Tone::orange}));
    EXPECT_EQ(bluetoothActions(std::nullopt), Actions{});
    EXPECT_EQ(badge(badgeStatus(Auth::authorized)), (Badge{"Allowed", Tone::green}));
    // The request stays on offer while one is in flight, and the second flag lets the page tell
    // the two apart, so a button can remain in place but be disabled.
    EXPECT_EQ(requestableActions(PermissionStatus::notDetermined, true),
              (Actions{.request = true, .requestInFlight = true}));
    // A service that does not answer, or a bus that refuses it, is no setting of the desktop.
    EXPECT_EQ(requestableActions(PermissionStatus::denied, false), Actions{});
    EXPECT_EQ(requestableActions(PermissionStatus::unsupported, false), Actions{});
    // Bluetooth access is asked for by switching its source on, so the page sends the user to the
    // sources page and offers no request of its own.
    EXPECT_EQ(bluetoothActions(Auth::notDetermined), (Actions{.sources = true}));
    EXPECT_EQ(bluetoothActions(Auth::restricted), Actions{});
    EXPECT_EQ(bluetoothActions(Auth::authorized), Actions{});
    const Actions both{.sources = true, .openSystemSettings = true};
    EXPECT_EQ(reachable(both, true), both);
    // Only the action that needs the settings application is taken away; the link to the sources
    // page stays.
    EXPECT_EQ(reachable(both, false), (Actions{.sources = true})) << "no settings application to open";
}

TEST(PermissionsPagePresentationTest, FocusOffersTheDesktopSettingsOnlyWhenTheyCanHelp) {
    using namespace PermissionsPagePresentation;
    SourceSettings settings;
    // Focus is off by default, and an unused source reads as off even when its permission is
    // missing.
    EXPECT_EQ(focusStatus(settings, State::needsPermission), "Off");
    // With the source off, the desktop's settings could change nothing, so the sources page is the
    // one place offered.
    EXPECT_EQ(focusActions(settings, State::needsPermission), (Actions{.sources = true}));
    settings.focusEnabled = true;
    EXPECT_EQ(focusStatus(settings, State::disabled), "Collecting…");
    // The link to the sources page is kept in each state tried here. A failed source adds the
    // desktop's settings, and an unsupported one does not, since there is nothing there to set.
    EXPECT_EQ(focusActions(settings, State::failed), (Actions{.sources = true, .openSystemSettings = true}));
    EXPECT_EQ(focusActions(settings, State::unsupported), (Actions{.sources = true}));
}

}  // namespace
}  // namespace nimbrel
