#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "platform/eds/CalendarStoreClient.h"
#include "platform/eds/GObjectPointer.h"

namespace nimbrel {

// What the desktop's calendar store holds for the program at one moment.
struct EdsCalendarSnapshot {
    // False until the source registry has answered or failed.
    bool registryAnswered = false;
    // Set when the registry cannot be reached.
    std::optional<std::string> unavailableDetail{};
    std::vector<CalendarStoreCalendar> calendars{};
    std::optional<std::string> defaultCalendarID{};
    // The occurrences of the followed window, in every calendar.
    std::vector<CalendarStoreEvent> events{};
};

// The program's connection to the desktop's calendar store, on a GLib thread of its own (made, used and
// destroyed there): the enabled event calendars of the source registry, a client of each, and a view of
// each over the window followed, whose additions, changes and removals are read into occurrences.
// `publish` hears, on that thread, every new snapshot. The session follows the store's services and does
// not start them again itself: when the registry leaves the bus everything held goes and the snapshot
// says so, and when it is back everything is read anew; a calendar whose backend dies holds nothing until
// the calendar factory is on the bus again.
class EdsCalendarSession final : public std::enable_shared_from_this<EdsCalendarSession> {
public:
    using Publish = std::function<void(EdsCalendarSnapshot)>;

    explicit EdsCalendarSession(Publish publish);
    ~EdsCalendarSession();
    EdsCalendarSession(const EdsCalendarSession&) = delete;
    EdsCalendarSession& operator=(const EdsCalendarSession&) = delete;

    // Asks for the source registry and follows its bus name.
    void start();
    // Reads the occurrences of [start, end) from now on.
    void follow(std::time_t start, std::time_t end);
    // Writes one event into the calendar; `answer` hears the outcome on this thread.
    void save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
              std::function<void(CalendarStoreClient::SaveResult)> answer);

private:
    struct Calendar {
        GObjectPointer<ESource> source;
        GObjectPointer<ECalClient> client;
        GObjectPointer<ECalClientView> view;
        // Between asking for the client and its answer.
        bool connecting = false;
        // The calendar factory came on the bus while the client was asked for: a failed answer is asked again.
        bool factoryCameMeanwhile = false;
        // The calendar's event objects in the window, by identifier and changed occurrence.
        std::map<std::pair<std::string, std::string>, GObjectPointer<ICalComponent>> components;
        std::vector<CalendarStoreEvent> occurrences;
        // Counts the views asked for, so that the answer to an overtaken request is dropped.
        std::uint64_t viewRequest = 0;
    };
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
    // Applies a change the view reports to its calendar, then reads the occurrences again and publishes.
    static void changeThroughView(ECalClientView* view, gpointer data, std::function<void(Calendar&)> change);
    static void viewComplete(ECalClientView* view, const GError* error, gpointer data);
    static void registryChanged(gpointer data);

    Calendar* calendarOfView(ECalClientView* view);
    void connectRegistry();
    void dropRegistry();
    void connectCalendar(const std::string& calendarID, Calendar& calendar);
    void dropClient(Calendar& calendar);
    void followSources();
    void openView(const std::string& calendarID);
    void closeView(Calendar& calendar);
    void expand(Calendar& calendar);
    void publish();

    Publish publish_;
    // The thread-default context of the thread that made the session.
    GMainContext* context_;
    GObjectPointer<GCancellable> cancellable_;
    GObjectPointer<GDBusConnection> bus_;
    guint registryWatch_ = 0;
    guint factoryWatch_ = 0;
    bool factoryOnBus_ = false;
    GObjectPointer<ESourceRegistry> registry_;
    // Between asking for the registry and its answer.
    bool registryAsked_ = false;
    std::optional<std::string> unavailableDetail_;
    bool registryAnswered_ = false;
    std::optional<std::pair<std::time_t, std::time_t>> window_;
    std::map<std::string, Calendar> calendars_;
};

}  // namespace nimbrel
