#pragma once

#include <optional>

#include "app/overlay/HUDSurfacePresentation.h"
#include "app/overlay/IslandViewEnvironment.h"
#include "core/concurrency/ObservableReader.h"

namespace nimbrel {

class CalendarHub;
class ClipboardHistoryHub;
class Executor;
class FileShelfClient;
class FileShelfHub;
class ScrollDeviceClient;
class SystemControlService;
class SystemStatusHub;
class ToDoHub;

// What the island surface of every panel is built from: the views' shared environment (its dispatcher
// and preferences are required here; the surface and its expanded view read the media hub and the
// continuous clock there too), the program's main executor, the file shelf and the calendar and to-do hubs
// the expanded island reads. Without a file shelf the island takes no file drops; without a media hub
// nothing plays; without a calendar hub the calendar shows nothing, without a to-do hub the to-dos are
// off; without the shelf's and the clipboard history's hubs the File Shelf page stays empty.
// Everything outlives the surfaces.
struct HUDSurfaceEnvironment {
    IslandViewEnvironment views;
    Executor& mainExecutor;
    FileShelfClient* fileShelf = nullptr;
    const CalendarHub* calendarHub = nullptr;
    const ToDoHub* toDoHub = nullptr;
    // Absent, the System page's controls read as inactive.
    SystemControlService* systemControls = nullptr;
    // Absent, the System page reads every status field as off.
    const SystemStatusHub* systemStatusHub = nullptr;
    // Whether the run is in safe mode, decided as the program starts (before any island opens); absent,
    // it is not.
    std::optional<ObservableReader<bool>> safeMode{};
    FileShelfHub* fileShelfHub = nullptr;
    ClipboardHistoryHub* clipboardHistoryHub = nullptr;
};

// What the compact island's signal is decided from, read from the store and the hubs now.
CompactSignalInputs compactSignalInputs(const HUDSurfaceEnvironment& environment);

}  // namespace nimbrel
