/*
 * Reads the present values of the hubs once into a single input record, with no subscription to
 * later changes. Every hub is optional, and an absent one leaves its fields as the record
 * initializes them.
 */
#include "app/now/NowOverviewGathering.h"

#include "app/calendar/CalendarDate.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/FileShelfHub.h"
#include "app/todos/ToDoHub.h"
#include "core/time/WallClock.h"

namespace nimbrel::NowOverviewGathering {

NowOverviewInputs gather(const NowOverviewHubs& hubs, const WallClock& wallClock) {
    NowOverviewInputs inputs{.now = CalendarDate::fromWallInstant(wallClock.now())};
    if (const CalendarHub* calendar = hubs.calendar) {
        inputs.calendarState = calendar->sourceState().value();
        inputs.missingCalendars = calendar->missing();
        inputs.next = calendar->next().value();
        inputs.upcoming = calendar->upcoming().value();
    }
    if (const ToDoHub* toDos = hubs.toDos) {
        inputs.tasksEnabled = toDos->isEnabled().value();
        // Read whether or not tasks are enabled, so a count above zero does not mean that they are
        // switched on.
        inputs.taskCount = toDos->tasks().value().size();
    }
    if (const FileShelfHub* shelf = hubs.fileShelf) {
        inputs.shelfItemCount = shelf->items().value().size();
    }
    if (const ClipboardHistoryHub* history = hubs.clipboardHistory) {
        inputs.clipboardItemCount = history->items().value().size();
    }
    return inputs;
}

}  // namespace nimbrel::NowOverviewGathering
