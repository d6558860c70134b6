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
#include "core/time/WallInstant.h"
#include "platform/eds/CalendarStoreClient.h"
#include "platform/eds/EdsCalendarConnection.h"
#include "platform/eds/EdsCalendarSnapshot.h"
#include "platform/eds/EdsEventLists.h"
#include "platform/eds/EdsFollowedList.h"
#include "platform/eds/EdsReadFailure.h"
#include "platform/eds/EdsReconnectPause.h"
#include "platform/eds/EdsRegistryClient.h"
#include "platform/eds/EdsServerSync.h"
#include "platform/eds/GLibTimeout.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// The program's connection to the desktop's calendar store, on a GLib thread of its own (made, used and
// destroyed there): the enabled event calendars and task lists of the source registry, a client and a view
// of each, connected as `EdsCalendarConnection` says, the occurrences of an event calendar
// (`EdsCalendarOccurrences`) and the objects of a task list. It follows the store's services
// (`EdsRegistryClient`) and starts them itself, as it is often their only client, and hands on a snapshot
// of the side that changed in a turn of its loop (docs/platform.md, "The calendar store over Evolution
// Data Server"). What it lets go of is released in a later turn of its loop, outside its state.
class EdsCalendarSession final {
public:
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
    // The zone the program names days in, by its name in the time-zone database or by its iCalendar
    // definition (`programStoreTimeZone`): all-day dates and times without a zone are read in it from the next
    // `followEvents` on, and new all-day events written in it. A name the store's library does not know, or a
    // definition it cannot read, reads as UTC.
    void useTimeZone(const std::string& zone);
    // Reads the occurrences of [start, end) from now on, those that end by `from` left out.
    void followEvents(WallInstant start, WallInstant end, WallInstant from);
    // Occurrences that end by `from` are not needed from now on: the events cut short by their bound before
    // it are read again from there, and what a calendar left out for its bound is read again from the store
    // when it holds fewer than it may.
    void readFrom(WallInstant from);
    // Connects the task lists and reads their tasks from now on.
    void followTasks();
    // Writes one event into the calendar; `answer` hears the outcome on this thread.
    void save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
              std::function<void(CalendarStoreClient::SaveResult)> answer);
    // Marks the task done in its list (its status, its completion time and 100 %); `answer` hears on this
    // thread whether the store took it.
    void complete(const std::string& taskID, std::function<void(bool)> answer);

private:
    // The most objects a task list holds; a view's further additions are left out.
    static constexpr std::size_t maximumObjects = 10'000;

    // The least time between two snapshots of the calendars while one is being read.
    static constexpr gint64 readingPublishPauseUs = 500'000;

    using Kind = EdsFollowedList::Kind;
    using FollowedLists = std::map<std::string, EdsFollowedList>;
    struct Pending;
    struct Hop;

    // Runs `work` now when this thread iterates the session's own context, else later there (if the session
    // still lives then). The store's objects may emit their signals on another thread's context, the
    // program's main thread among them; the session's state is only ever touched on its own.
    void onOwnContext(std::function<void(EdsCalendarSession&)> work);

    static void backendDied(gpointer data, ECalClient* client);
    static void clientReady(GObject*, GAsyncResult* result, gpointer data);
    static void viewReady(GObject* client, GAsyncResult* result, gpointer data);
    static void leftOutAnswered(GObject* client, GAsyncResult* result, gpointer data);
    static void objectsChanged(ECalClientView* view, const GSList* objects, gpointer data);
    static void objectsRemoved(ECalClientView* view, const GSList* ids, gpointer data);
    // A change a view reports, applied to the view's list (of that id) on the session's thread.
    using ViewChange = std::function<void(EdsCalendarSession&, const std::string& id, EdsFollowedList&)>;
    // Applies the change to the view's list, if the session still holds the view, then hands it on.
    static void changeThroughView(ECalClientView* view, gpointer data, ViewChange change);
    static void viewComplete(ECalClientView* view, const GError* error, gpointer data);
    static void viewProgress(ECalClientView* view, guint percent, const gchar* message, gpointer data);
    static void serverUnreachable(ESource* source, ESourceCredentialsReason reason, const gchar* certificate,
                                  GTlsCertificateFlags certificateErrors, const GError* error, gpointer data);
    static void onlineChanged(GObject* client, GParamSpec*, gpointer data);
    static void syncAnswered(GObject* client, GAsyncResult* result, gpointer data);
    static void registryChanged(gpointer data);
    static gboolean publishChanged(gpointer data);
    static gboolean releaseLetGo(gpointer data);

    FollowedLists& followedLists(Kind kind) { return kind == Kind::events ? calendars_ : taskLists_; }
    // The first list that `matches`.
    template <typename Matches>
    std::optional<FollowedLists::iterator> listWhere(const Matches& matches);
    // Asks for the registry unless it is held.
    void connectRegistry();
    // The registry asked for answered, or could not be had (null): then the snapshots say so, and it is
    // asked for again after its pause.
    void registryAnswered(GObjectPointer<ESourceRegistry> registry);
    // The calendars and task lists are kept, being read, while the registry is asked for again at once.
    void registryLeft();
    void dropRegistry();
    // Connects the calendars and task lists that wait and may be connected when the factory comes on the bus.
    void connectWaitingLists();
    void connectList(const std::string& id, EdsFollowedList& list);
    // Follows how far the calendar's copy of a server's is brought up to date, when the store keeps it so.
    void followServerSync(EdsFollowedList& list);
    void stopFollowingServerSync(EdsFollowedList& list);
    // Does what the calendar's `EdsServerSync` answered.
    void takeSyncStep(const std::string& id, EdsFollowedList& calendar, EdsServerSync::Next next);
    void dropClient(EdsFollowedList& list);
    // The list holds nothing of its client and view from now on: its connection `ended` (its service
    // left it), or failed, for `reason`.
    EdsCalendarConnection::Retry endConnection(EdsFollowedList& list, std::string reason, bool ended);
    // The request `pending` (for a client, a view or what a calendar left out) failed for `failure`; its
    // connection ended when the service left it unanswered or the calendar factory left since it was asked.
    void requestFailed(const Pending& pending, EdsFollowedList& list, EdsReadFailure failure);
    // The list's client failed it (its connection ended, when its service left, or failed, for
    // `failure`): it holds nothing and is connected again after its pause.
    void dropBrokenClient(const std::string& id, EdsFollowedList& list, EdsReadFailure failure);
    // Takes the object out of the session's state; it is released in a later turn of the loop.
    template <typename Object>
    void letGo(GObjectPointer<Object>& object);
    void letGoOfAll(FollowedLists& held);
    void followSources(Kind kind);
    void openView(Kind kind, const std::string& id);
    // Once the calendar's view has passed on all it held, and occurrences it left out for its bound may be
    // among those it keeps: asks the store for its objects that occur in the next span of the window
    // (`EdsCalendarOccurrences::readLeftOut`).
    void readAgainIfLeftOut(const std::string& id, EdsFollowedList& calendar);
    void closeView(EdsFollowedList& list);
    // The window and the way the calendar's objects are read.
    EdsEventWindow eventWindow(const std::string& id, const EdsFollowedList& calendar) const;
    bool calendarsReading() const;
    // Hands on a snapshot of the side of `kind` in the next turn of the loop, or half a second after the
    // last one while a calendar is being read.
    void changed(Kind kind);
    void changedBoth();
    EdsCalendarSnapshot calendarSnapshot();
    // The registry's default calendar, or the one it named when it left.
    std::optional<std::string> defaultCalendarID() const;
    EdsTaskListSnapshot taskListSnapshot() const;

    Publish publish_;
    // The thread-default context of the thread that made the session.
    GMainContext* context_;
    GObjectPointer<GCancellable> cancellable_;
    std::optional<EdsRegistryClient> registryClient_;
    GObjectPointer<ESourceRegistry> registry_;
    // The store's library hands every request for a registry the one of the process that is alive, and
    // may hand out one that another thread is releasing, half torn down: the first registry answered is
    // held while the session lives, so that every later answer is that one, alive (it follows the
    // registry's service as it leaves and returns).
    GObjectPointer<ESourceRegistry> sharedRegistry_;
    // Between the registry's departure and the answer to asking for it again.
    bool registryReturning_ = false;
    // The default calendar the registry named when it left.
    std::optional<std::string> leftDefaultCalendarID_;
    // Counts the clients and views asked for, so that the answer to an overtaken request is dropped.
    std::uint64_t requests_ = 0;
    // How many times the calendar factory's name left the bus.
    std::uint64_t factoryDepartures_ = 0;
    EdsStoreAvailability availability_;
    std::optional<std::pair<WallInstant, WallInstant>> window_;
    // The zone of `useTimeZone`; UTC until it is told. A zone told by its definition is held here.
    ICalTimezone* zone_ = nullptr;
    GObjectPointer<ICalTimezone> definedZone_;
    // Occurrences that end by then are left out.
    WallInstant from_{};
    bool tasksFollowed_ = false;
    FollowedLists calendars_;
    FollowedLists taskLists_;
    // The occurrences of the calendars read whole, as the snapshots hand them on.
    EdsEventLists eventLists_;
    // The sides changed since the last snapshots, and the source that hands them on.
    bool calendarsChanged_ = false;
    bool taskListsChanged_ = false;
    GSource* publishing_ = nullptr;
    // When the last snapshot of the calendars was handed on (g_get_monotonic_time).
    gint64 calendarsPublished_ = 0;
    // Asks for the registry again once its pause has passed.
    GLibTimeout registryRetry_;
    EdsReconnectPause registryPause_;
    // The store's objects let go of, and the source that releases them.
    std::vector<GObjectPointer<void>> letGo_;
    GSource* releasing_ = nullptr;
    LifetimeGuard<EdsCalendarSession> lifetime_{this, "EdsCalendarSession"};
    // Made on the session's thread; a hop from another thread copies it and reads it back there.
    WeakReference<EdsCalendarSession> hopTarget_;
};

}  // namespace nimbrel
