#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <libecal/libecal.h>
#include <sys/types.h>

#include "platform/gio/GObjectPointer.h"
#include "tests/app/platform/eds/SessionBusHold.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SpawnedServer.h"

namespace nimbrel::testing_support {

// A real calendar store for the tests: a private session bus that starts the installed store's services
// on demand, with the user's data, configuration and cache folders in a scratch folder (the machine's
// user is never touched), and a writer of calendars, events and tasks that goes through the store's own
// client library. The bus reads its service files from one folder of the scratch folder, the session's
// service folder of its data home ($XDG_DATA_HOME/dbus-1/services), where the store's files are, unless
// a test withdrew them to have a bus that offers no store. One store serves the whole test program (GLib
// makes its shared session connection once): made at the first call of `shared`, before any client
// reaches for the session bus, and ended when the program's tests have run.
class EdsTestStore {
public:
    // The store's own read-only calendar (birthdays from the address book).
    static constexpr const char* readOnlyCalendarID = "birthdays";
    // The bus names of the store's source registry, calendar factory and address book factory.
    static constexpr const char* registryName = "org.gnome.evolution.dataserver.Sources5";
    static constexpr const char* factoryName = "org.gnome.evolution.dataserver.Calendar8";
    static constexpr const char* addressBookName = "org.gnome.evolution.dataserver.AddressBook10";
    // The store's own task list ("Personal").
    static constexpr const char* taskListID = "system-task-list";

    // The test program's store. Throws std::runtime_error when the bus or the store does not come up.
    static EdsTestStore& shared();
    // A store of its own, for a program that is not a test program (a benchmark): made before any client
    // reaches for the session bus, once.
    EdsTestStore();
    ~EdsTestStore();
    EdsTestStore(const EdsTestStore&) = delete;
    EdsTestStore& operator=(const EdsTestStore&) = delete;

    // Adds an enabled event calendar kept on this computer; answers its identifier.
    std::string addCalendar(const std::string& title, const std::string& color);
    // Adds an enabled event calendar that the store reads from `url` (an iCalendar file on the web) and
    // keeps a copy of; answers its identifier.
    std::string addWebCalendar(const std::string& title, const std::string& url);
    // Adds an enabled event calendar of a kind that no backend of the installed store serves; answers its
    // identifier.
    std::string addUnsupportedCalendar(const std::string& title);
    // Writes the event (a VEVENT in iCalendar text) into the calendar; answers its identifier.
    std::string addEvent(const std::string& calendarID, const std::string& event);
    // Writes the event into the file of the calendar (kept on this computer) itself, as another program
    // would while no service of the store holds the calendar open: the store reads it when it opens the
    // calendar next.
    void addEventToFile(const std::string& calendarID, const std::string& event);
    // Writes the events into the calendar at once.
    void addEvents(const std::string& calendarID, const std::vector<std::string>& events);
    // The event of the calendar in iCalendar text, as another program reads it.
    std::string eventText(const std::string& calendarID, const std::string& eventID);
    // Takes the calendar out of what the store's clients read: it is turned off, its events kept. (The
    // store's registry has been seen to crash while it removed a calendar, taking the removal with it.)
    void retireCalendar(const std::string& calendarID);
    // Retires every calendar added before and not retired since: what a test reads of the whole store is
    // then its own calendars' and the store's own.
    void retireCalendarsAdded();
    // Replaces the event with the same identifier: every occurrence, or the one its RECURRENCE-ID names.
    void changeEvent(const std::string& calendarID, const std::string& event);
    // Removes the event, or only its occurrence that starts at `occurrence` ("20300612T100000Z").
    void removeEvent(const std::string& calendarID, const std::string& eventID, const std::string& occurrence = "");
    // Writes the task (a VTODO in iCalendar text) into the store's own task list, as another program would.
    void addTask(const std::string& task);
    // Whether the task of the store's own task list is marked completed there.
    bool isTaskCompleted(const std::string& taskID);

    // Ends together the store's services whose bus names contain one of `nameParts` ("" for all of them:
    // the registry, the factories and their backends) as a crash would, those the bus has started and that
    // have not taken their names yet included, and waits until their names have left the bus. The writer's own
    // calendars' connections go with them; its registry stays.
    void stopServices(const std::vector<std::string>& nameParts);
    // Takes the files of the store's services whose names contain one of `nameParts` ("" for all) from
    // where the bus reads them, waits until the bus has read its folder anew, then ends those services:
    // the bus offers them no longer.
    void withdrawServices(const std::vector<std::string>& nameParts = {""});
    // Puts the store's service files back, where they were withdrawn, and waits until the bus has read
    // them.
    void offerServices();
    // Waits until the client library has made every connection to a calendar asked for before, those of
    // clients gone included, each of which may have the bus start the factory; it asks for a connection of
    // its own, which the bus is asked to start the factory for too, unless it runs.
    void awaitConnectionsAskedBefore();
    // The processes that own the store's bus names that contain one of `nameParts`.
    std::vector<pid_t> serviceProcesses(const std::vector<std::string>& nameParts);
    // The processes the store's bus started of the programs of its services whose names contain one of
    // `nameParts`. Read from /proc alone, with no call on the bus: a bus monitor's filter, on GDBus's own
    // thread, may end them as it hears a call.
    std::vector<pid_t> busStartedProcesses(const std::vector<std::string>& nameParts) const;
    // Starts the registry again, and waits until the writer's registry follows it; the bus starts the rest
    // when they are asked for.
    void startServices();
    // Has the bus start the service of that well-known name, asked through a connection of its own.
    void startService(const std::string& name);
    // Runs by hand, as a person would, the store's services whose bus names contain one of `nameParts`:
    // the program each of their service files names, started without the bus, which need not be able to
    // start it. Waits until their names are on the bus.
    void runServicesByHand(const std::vector<std::string>& nameParts);

    // Whether the service of that well-known name has an owner on the bus now.
    bool isRunning(const std::string& name);

    const std::string& busAddress() const { return bus_->readyLine(); }
    // The data home the store's services and the bus use ($XDG_DATA_HOME).
    std::filesystem::path dataHome() const { return home_ / "XDG_DATA_HOME"; }

private:
    // Adds an enabled event calendar of the store's `backend`, under the store's source `parent`, with the
    // settings `configure` makes; answers its identifier.
    std::string addCalendar(const std::string& title, const std::string& color, const char* parent, const char* backend,
                            const std::function<void(ESource*)>& configure);
    // Waits until the bus can start each service of `files`, or none of them.
    void awaitOffer(const std::vector<std::filesystem::path>& files, bool offered);
    ECalClient* client(const std::string& sourceID, ECalClientSourceType type = E_CAL_CLIENT_SOURCE_TYPE_EVENTS);
    // Whether the writer's registry has taken each of its sources from the registry that owns its name now.
    bool followsRegistryService();
    std::filesystem::path serviceFolder() const { return dataHome() / "dbus-1" / "services"; }

    ScratchFolder home_;
    // Let go of after the bus has ended.
    std::optional<SessionBusHold> sessionHold_;
    std::unique_ptr<SpawnedServer> bus_;
    // The library hands every registry asked for in the process the one held, whose changes it tells on the
    // thread that made it: made here first, on the main thread, and held to the end, it is the one of every
    // client, which hears them even after the client that was first to ask for it after a restart has ended.
    GObjectPointer<ESourceRegistry> registry_;
    std::map<std::string, GObjectPointer<ECalClient>> clients_;
    std::vector<std::string> calendarsAdded_;
};

}  // namespace nimbrel::testing_support
