#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <libecal/libecal.h>

#include "platform/GObjectPointer.h"
#include "tests/app/platform/eds/SessionBusHold.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// A real calendar store for the tests: a private session bus that starts the installed store's services
// on demand, with the user's data, configuration and cache folders in a scratch folder (the machine's
// user is never touched), and a writer of calendars, events and tasks that goes through the store's own
// client library. Made once per test program, before any client reaches for the session bus.
class EdsTestStore {
public:
    // The store's own read-only calendar (birthdays from the address book).
    static constexpr const char* readOnlyCalendarID = "birthdays";
    // The store's own task list ("Personal").
    static constexpr const char* taskListID = "system-task-list";

    // Throws std::runtime_error when the bus or the store does not come up.
    EdsTestStore();
    ~EdsTestStore();

    // Adds an enabled event calendar kept on this computer; answers its identifier.
    std::string addCalendar(const std::string& title, const std::string& color);
    // Writes the event (a VEVENT in iCalendar text) into the calendar; answers its identifier.
    std::string addEvent(const std::string& calendarID, const std::string& event);
    // Replaces the event with the same identifier: every occurrence, or the one its RECURRENCE-ID names.
    void changeEvent(const std::string& calendarID, const std::string& event);
    // Removes the event, or only its occurrence that starts at `occurrence` ("20300612T100000Z").
    void removeEvent(const std::string& calendarID, const std::string& eventID, const std::string& occurrence = "");
    // Writes the task (a VTODO in iCalendar text) into the store's own task list, as another program would.
    void addTask(const std::string& task);
    // Whether the task of the store's own task list is marked completed there.
    bool isTaskCompleted(const std::string& taskID);

    // Ends together the store's services whose bus names contain one of `nameParts` ("" for all of them:
    // the registry, the factories and their backends) as a crash would, and waits until their names have
    // left the bus. The writer's own connections go with them.
    void stopServices(const std::vector<std::string>& nameParts);
    // Starts the registry again; the bus starts the rest when they are asked for.
    void startServices();
    // Has the bus start the service of that well-known name, asked through a connection of its own.
    void startService(const std::string& name);

    const std::string& busAddress() const { return bus_->address(); }

private:
    ECalClient* client(const std::string& sourceID, ECalClientSourceType type = E_CAL_CLIENT_SOURCE_TYPE_EVENTS);

    ScratchFolder home_;
    // Let go of after the bus has ended.
    std::optional<SessionBusHold> sessionHold_;
    std::unique_ptr<PrivateBus> bus_;
    GObjectPointer<ESourceRegistry> registry_;
    std::map<std::string, GObjectPointer<ECalClient>> clients_;
};

}  // namespace nimbrel::testing_support
