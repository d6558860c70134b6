#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/calendar/CalendarHub.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/settings/SettingsPaneRefresh.h"
#include "app/settings/SourcesPageModel.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "core/calendar/CalendarDescriptor.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"
#include "core/events/MediaProviderID.h"
#include "core/media/MediaPlayerPresence.h"

namespace nimbrel {

// Calls the observer after each change of something a page shows, until the subscription goes.
using SettingsObservation = std::function<Subscription(std::function<void()>)>;

// The revisions of the sources page's refresh identity, read now.
struct SourcesRevisions {
    std::uint64_t media = 0;
    std::uint64_t bluetooth = 0;
    std::uint64_t coordinator = 0;
};

// What the sources page reads besides the settings. Main thread only; all of it outlives the page.
struct SourcesPaneServices {
    SourcesPageRoutes routes;
    TimeSource& clock;
    ObservableReader<bool> safeMode;
    bool desktopShowsVolumePopup = false;
    std::function<SourcesRevisions()> revisions;
    // After these the page is shown again: the revisions, the players' status lines, the clipboard hub.
    std::vector<SettingsObservation> redrawWhen;
    // After these the page renews its snapshot apart from its task: the calendar and to-do hubs' states,
    // and what the live-status sources put in the system status hub.
    std::vector<SettingsObservation> renewWhen;
    // The media source's line for the player; none while the source does not ask the player yet.
    std::function<std::optional<std::string>(MediaProviderID)> playerStatus;
    // Whether the player runs, can be started, or why not.
    std::function<MediaPlayerPresence(MediaProviderID)> playerPresence;
    // Whether the Focus source reads the protected store: it exists and its last read did not fail.
    std::function<bool()> focusStoreUsable;
    // Whether clipboard capture runs and how many entries the history holds.
    std::function<std::pair<bool, std::int64_t>()> clipboard;
    // The calendar access, whether a request for it runs, and a request (the system's prompt where there
    // is one).
    std::function<PermissionStatus()> calendarPermission;
    std::function<bool()> isRequestingCalendars;
    std::function<void()> requestCalendars;
    // The calendar source's state as its hub reports it.
    std::function<CalendarHub::SourceState()> calendarState;
    // The calendars the calendar store knows, in its order.
    std::function<std::vector<CalendarDescriptor>()> calendars;
};

// The Sources tab: every content source's switch with its state in one line, the readiness line at the
// top, the Bluetooth section and the Calendar section with its permission's recovery. Its capability snapshot is
// renewed while the page is on screen, as SourcesPageModel describes; the page writes single fields of the sources
// section only on the person's input.
class SourcesSettingsView : public SettingsForm {
public:
    SourcesSettingsView(const SettingsPaneEnvironment& environment, SourcesPaneServices services,
                        QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Everything that reads the settings, safe mode, the snapshot or the revisions shows them again; the
    // model's task follows the refresh identity while the page is visible.
    void render();

    SettingsPaneEnvironment environment_;
    SourcesPaneServices services_;
    std::shared_ptr<SourcesPageModel> model_;
    std::vector<std::function<void()>> renders_;
    SettingsPaneRefresh refresh_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
