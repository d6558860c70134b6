#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "core/concurrency/LifetimeGuard.h"
#include "core/tasks/TaskListEntry.h"
#include "core/time/WallInstant.h"
#include "platform/GObjectPointer.h"
#include "platform/eds/CalendarStoreClient.h"
#include "platform/eds/EdsServiceStartFilter.h"

namespace nimbrel {

// Whether the desktop's calendar store answers.
struct EdsStoreAvailability {
    // False until the store was found missing, or its source registry has answered or failed.
    bool answered = false;
    // Set while the store is missing, or its registry cannot be reached.
    std::optional<std::string> unavailableDetail{};

    bool operator==(const EdsStoreAvailability&) const = default;
};

// What the store holds of its event calendars for the program at one moment.
struct EdsCalendarSnapshot {
    EdsStoreAvailability availability{};
    std::vector<CalendarStoreCalendar> calendars{};
    std::optional<std::string> defaultCalendarID{};
    // The occurrences of the followed window, in every calendar.
    std::vector<CalendarStoreEvent> events{};
};

// What it holds of its task lists.
struct EdsTaskListSnapshot {
    EdsStoreAvailability availability{};
    // Some task list is being connected, or its tasks have not all been read since it was.
    bool reading = false;
    // The tasks of every task list read, at most `maximumTasks`; none when there are lists and none of them
    // could be read.
    std::optional<std::vector<TaskListEntry>> tasks{};

    static constexpr std::size_t maximumTasks = 10'000;
};

// The program's connection to the desktop's calendar store, on a GLib thread of its own (made, used and
// destroyed there): the enabled event calendars and task lists of the source registry, a client of each,
// and a view of each (of the events in the window followed, of all tasks once tasks are followed), whose
// additions, changes and removals are kept. The snapshots it hands on, on that thread, are made once per
// turn of its loop in which something changed, and only of the side that changed. The session follows
// the store's services and starts them only when it starts itself: when the registry leaves the bus
// everything held goes and the snapshots say so, and when it is back everything is read anew; a calendar
// or task list whose backend dies holds nothing until the calendar factory is on the bus again, and none
// is connected while a factory that left is away. The registry and clients it lets go of are released in
// a later turn of its loop, outside its state (releasing them may run that loop).
class EdsCalendarSession final {
public:
    // The bus name of the source registry.
    static constexpr const char* registryBusName = "org.gnome.evolution.dataserver.Sources5";

    struct Publish {
        std::function<void(EdsCalendarSnapshot)> calendars;
        std::function<void(EdsTaskListSnapshot)> taskLists;
    };

    explicit EdsCalendarSession(Publish publish);
    ~EdsCalendarSession();
    EdsCalendarSession(const EdsCalendarSession&) = delete;
    EdsCalendarSession& operator=(const EdsCalendarSession&) = delete;

    // Asks for the source registry and follows its bus name.
    void start();
    // Reads the occurrences of [start, end) from now on.
    void followEvents(WallInstant start, WallInstant end);
    // Connects the task lists and reads their tasks from now on.
    void followTasks();
    // Writes one event into the calendar; `answer` hears the outcome on this thread.
    void save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
              std::function<void(CalendarStoreClient::SaveResult)> answer);
    // Marks the task done in its list (its status, its completion time and 100 %); `answer` hears on this
    // thread whether the store took it.
    void complete(const std::string& taskID, std::function<void(bool)> answer);

private:
    // The most objects a calendar or task list holds; a view's further additions are left out.
    static constexpr std::size_t maximumObjects = 10'000;

    enum class Kind { events, tasks };
    // One calendar or task list of the registry.
    struct Collection {
        GObjectPointer<ESource> source;
        GObjectPointer<ECalClient> client;
        GObjectPointer<ECalClientView> view;
        // The request for its client not yet answered; 0 when none is.
        std::uint64_t clientRequest = 0;
        // The calendar factory came on the bus while the client was asked for: a failed answer is asked again.
        bool factoryCameMeanwhile = false;
        // The view has passed on what it held when it started.
        bool viewComplete = false;
        // Its objects in the view, by identifier and changed occurrence.
        std::map<std::pair<std::string, std::string>, GObjectPointer<ICalComponent>> components;
        // Of an event calendar: the occurrences of its events in the window.
        std::vector<CalendarStoreEvent> occurrences;
        // The request for its view not yet answered; 0 when none is.
        std::uint64_t viewRequest = 0;

        bool connecting() const { return clientRequest != 0; }
    };
    using Collections = std::map<std::string, Collection>;
    struct Pending;
    struct Hop;

    // Runs `work` now when this thread iterates the session's own context, else later there (if the session
    // still lives then). The store's objects may emit their signals on another thread's context, the
    // program's main thread among them; the session's state is only ever touched on its own.
    void onOwnContext(std::function<void(EdsCalendarSession&)> work);

    static void busReady(GObject*, GAsyncResult* result, gpointer data);
    static void registryAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data);
    static void registryVanished(GDBusConnection*, const gchar*, gpointer data);
    static void factoryAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data);
    static void factoryVanished(GDBusConnection*, const gchar*, gpointer data);
    static void registryReady(GObject*, GAsyncResult* result, gpointer data);
    static void backendDied(gpointer data, ECalClient* client);
    static void clientReady(GObject*, GAsyncResult* result, gpointer data);
    static void viewReady(GObject* client, GAsyncResult* result, gpointer data);
    static void objectsChanged(ECalClientView* view, const GSList* objects, gpointer data);
    static void objectsRemoved(ECalClientView* view, const GSList* ids, gpointer data);
    // Applies a change the view reports to its collection, then reads its occurrences again.
    static void changeThroughView(ECalClientView* view, gpointer data, std::function<void(Collection&)> change);
    static void viewComplete(ECalClientView* view, const GError* error, gpointer data);
    static void registryChanged(gpointer data);
    static void factoryOwnerAnswered(GObject* bus, GAsyncResult* result, gpointer data);
    static gboolean publishChanged(gpointer data);
    static gboolean releaseLetGo(gpointer data);

    Collections& collections(Kind kind) { return kind == Kind::events ? calendars_ : taskLists_; }
    // The first collection that `matches`, with its kind.
    template <typename Matches>
    std::optional<std::pair<Kind, Collections::iterator>> collectionWhere(const Matches& matches);
    void connectRegistry();
    void dropRegistry();
    // Whether a client may be asked for: the calendar factory is on the bus, or it has not left it (a
    // client asked for then starts it).
    bool mayAskFactory() const { return factoryOnBus_ || !factoryLeft_; }
    // Connects every collection without a client (asked again when its connection is under way).
    void connectWaitingCollections();
    // Asks the bus whether the factory runs, and connects the waiting collections when it does.
    void connectWhenFactoryRuns();
    void connectCollection(Kind kind, const std::string& id, Collection& collection);
    void dropClient(Collection& collection);
    // Takes the object out of the session's state; it is released in a later turn of the loop.
    template <typename Object>
    void letGo(GObjectPointer<Object>& object);
    void letGoOfAll(Collections& held);
    void followSources(Kind kind);
    void openView(Kind kind, const std::string& id);
    void closeView(Collection& collection);
    void expand(Collection& collection);
    // Hands on a snapshot of the side of `kind` in the next turn of the loop.
    void changed(Kind kind);
    void changedBoth();
    EdsCalendarSnapshot calendarSnapshot() const;
    EdsTaskListSnapshot taskListSnapshot() const;

    Publish publish_;
    // The thread-default context of the thread that made the session.
    GMainContext* context_;
    GObjectPointer<GCancellable> cancellable_;
    GObjectPointer<GDBusConnection> bus_;
    std::optional<EdsServiceStartFilter> startFilter_;
    guint registryWatch_ = 0;
    guint factoryWatch_ = 0;
    bool factoryOnBus_ = false;
    // The factory was on the bus and has left it since.
    bool factoryLeft_ = false;
    bool registryOnBus_ = false;
    GObjectPointer<ESourceRegistry> registry_;
    // Between asking for the registry and its answer.
    bool registryAsked_ = false;
    // Counts the clients and views asked for, so that the answer to an overtaken request is dropped.
    std::uint64_t requests_ = 0;
    // Counts the registry's departures, so that the answer to a request made before one is dropped.
    std::uint64_t registryDepartures_ = 0;
    EdsStoreAvailability availability_;
    std::optional<std::pair<WallInstant, WallInstant>> window_;
    bool tasksFollowed_ = false;
    Collections calendars_;
    Collections taskLists_;
    // The sides changed since the last snapshots, and the source that hands them on.
    bool calendarsChanged_ = false;
    bool taskListsChanged_ = false;
    GSource* publishing_ = nullptr;
    // The store's objects let go of, and the source that releases them.
    std::vector<GObjectPointer<void>> letGo_;
    GSource* releasing_ = nullptr;
    LifetimeGuard<EdsCalendarSession> lifetime_{this, "EdsCalendarSession"};
    // Made on the session's thread; a hop from another thread copies it and reads it back there.
    WeakReference<EdsCalendarSession> hopTarget_;
};

}  // namespace nimbrel
