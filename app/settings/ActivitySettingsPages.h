#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/calendar/CalendarHub.h"
#include "app/settings/FeaturePageForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

// The Now Playing tab: whether the compact player stays quiet while its player is in front and whether
// track titles are trimmed, with a preview of the trimming. `openSources` collapses the island and
// shows the Sources tab, where the players are switched on.
class NowPlayingSettingsView : public FeaturePageForm {
public:
    NowPlayingSettingsView(const SettingsPaneEnvironment& environment, std::function<void()> openSources,
                           QWidget* parent = nullptr);
};

// What the Calendar page reads and asks besides the settings.
struct CalendarPageServices {
    ObservableReader<bool> safeMode;
    ObservableReader<PermissionStatus> calendars;
    ObservableReader<bool> isRequestingCalendars;
    ObservableReader<CalendarHub::SourceState> sourceState;
    std::function<void()> requestCalendars;
    // Collapses the island and shows the Sources tab.
    std::function<void()> openSources;
    // Play the event cue and the hourly chime as previews (nothing once the cues are stopped).
    std::function<void()> previewEventCue;
    std::function<void()> previewHourlyChime;
};

// The Calendar tab: the off row, the calendar permission's recovery, the note while calendar alerts are
// off or the run is in safe mode, how events look, the event sound and the chime with their previews,
// and the lead time.
class CalendarSettingsView : public FeaturePageForm {
public:
    CalendarSettingsView(const SettingsPaneEnvironment& environment, CalendarPageServices services,
                         QWidget* parent = nullptr);

private:
    std::vector<Subscription> observations_;
};

// What the Shelf page reads of the clipboard history; absent while the history is not built in.
struct ClipboardHistoryAccess {
    std::function<bool()> hasItems;
    std::function<void()> clear;
    // Calls the observer after every change of the entries, until the returned handle goes.
    std::function<std::shared_ptr<void>(std::function<void()>)> observeItems;
};

// The Shelf tab: whether files dragged out leave the shelf, the clipboard history's switch, and a
// button that empties the history while it holds anything.
class ShelfSettingsView : public FeaturePageForm {
public:
    ShelfSettingsView(const SettingsPaneEnvironment& environment, std::optional<ClipboardHistoryAccess> history,
                      QWidget* parent = nullptr);

private:
    std::shared_ptr<void> historyObservation_;
};

}  // namespace nimbrel
