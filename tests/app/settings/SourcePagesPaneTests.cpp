// The Sources page on Qt's offscreen platform with hand-answered snapshots: opening it writes nothing,
// and a source switched on is read again once the coordinator has acted on the edit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "app/settings/SourcesSettingsView.h"
#include "core/concurrency/ObservableValue.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using Snapshot = std::vector<SourceCapabilities>;

struct SourcesPaneFixture : SettingsPaneFixture {
    SourcesPaneFixture() {
        settings->setOnChange([this](const SettingsSchema&) { ++changes; });
    }

    SourcesPaneServices services() {
        return {
            .routes = {.capabilitiesSnapshot =
                           [this](std::function<void(Snapshot)> done) {
                               ++snapshotRequests;
                               done(
                                   focusRuns
                                       ? Snapshot{{.sourceID = SourceID::focus(), .state = CapabilityState::active}}
                                       : Snapshot{{.sourceID = SourceID::focus(), .state = CapabilityState::disabled}});
                           },
                       .bluetoothAuthorization = [] { return BluetoothAuthorizationState::authorized; }},
            .clock = clock,
            .safeMode = ObservableReader(safeMode),
            .systemMajorVersion = 25,
            .revisions = [this] { return SourcesRevisions{.coordinator = coordinatorRevision.value()}; },
            .redrawWhen = {[this](std::function<void()> observer) {
                return coordinatorRevision.addObserver([observer](std::uint64_t) { observer(); });
            }},
            .renewWhen = {},
            .playerStatus = [](MediaProviderID) { return std::string("Not installed"); },
            .focusStoreUsable = [] { return false; },
            .clipboard =
                [] {
                    return std::pair<bool, std::int64_t>{false, 0};
                },
            .openSystemSettings = [] {},
            .calendarPermission = [] { return PermissionStatus::denied; },
            .requestCalendars = [] {},
            .calendars = [] { return std::vector<CalendarDescriptor>{}; }};
    }

    ObservableValue<bool> safeMode{false};
    ObservableValue<std::uint64_t> coordinatorRevision{0};
    bool focusRuns = false;
    int snapshotRequests = 0;
    int changes = 0;
};

QLabel* captionUnder(QCheckBox& box) {
    for (QLabel* label : box.parentWidget()->findChildren<QLabel*>())
        return label;
    return nullptr;
}

QCheckBox* switchTitled(QWidget& pane, const QString& title) {
    for (QCheckBox* box : pane.findChildren<QCheckBox*>()) {
        if (box->text() == title) return box;
    }
    ADD_FAILURE() << "no switch " << title.toStdString();
    return nullptr;
}

TEST(SourcePagesPaneTest, ASourceSwitchedOnIsReadAgainOnceTheCoordinatorHasStartedIt) {
    SourcesPaneFixture f;
    SourcesSettingsView pane(f.environment(), f.services());
    pane.resize(560, 700);
    pane.show();
    testing_support::processEventsUntil([&] { return pane.isVisible(); });
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.snapshotRequests, 1);

    QCheckBox* focus = switchTitled(pane, "Focus");
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(captionUnder(*focus)->text(), "Off");
    focus->click();
    EXPECT_TRUE(f.settings->document().sources.focusEnabled);
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(captionUnder(*focus)->text(), "Collecting…") << "read before the coordinator started the source";

    f.focusRuns = true;
    f.coordinatorRevision.set(1);
    EXPECT_EQ(captionUnder(*focus)->text(), "Active");
    EXPECT_EQ(f.changes, 1);
}

}  // namespace
}  // namespace nimbrel
