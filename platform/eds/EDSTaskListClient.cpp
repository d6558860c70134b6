/*
 * Reads the desktop's enabled task lists and marks single tasks completed, through chains of
 * asynchronous library calls. Starting asks for the session bus and the source registry; a fetch
 * then asks each enabled list for its tasks, first connecting lists that have no cached client,
 * and the last list to answer posts the combined result. A newly connected list also gets a view,
 * whose signals end in a change notice. Completing a task relies on the uid-to-list map left by
 * the last successful fetch. Each request travels as a heap object that its callback takes over,
 * with a weak reference to the shared store.
 */
#include "platform/eds/EDSTaskListClient.h"

#include <ctime>
#include <map>
#include <string_view>
#include <utility>

#include <gio/gio.h>
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

namespace nimbrel {

namespace {

// Wait for a list's backend to come online for at most this many seconds (the wait itself is
// asynchronous).
constexpr guint32 taskListConnectSeconds = 5;

// A null pointer becomes an empty text, because building std::string from null is undefined
// behaviour.
std::string taskListText(const char* text) {
    return text ? std::string(text) : std::string();
}

// A date without a time, or a time without a zone, is read in the local zone; one with a zone the library
// knows in that zone; one in UTC as such. None when the component has no valid due time.
std::optional<std::int64_t> taskDueSeconds(ECalComponent* component) {
    ECalComponentDateTime* due = e_cal_component_get_due(component);
    if (!due) {
        return std::nullopt;
    }
    std::optional<std::int64_t> seconds;
    ICalTime* value = e_cal_component_datetime_get_value(due);
    if (value && !i_cal_time_is_null_time(value) && i_cal_time_is_valid_time(value)) {
        const char* tzid = e_cal_component_datetime_get_tzid(due);
        if (i_cal_time_is_utc(value)) {
            seconds = static_cast<std::int64_t>(i_cal_time_as_timet(value));
        } else if (tzid && !i_cal_time_is_date(value)) {
            // The id is tried first in libical's own prefixed form, then as a plain location name
            // such as "Europe/Berlin". If neither is known, seconds stays empty and the local
            // reading below applies.
            ICalTimezone* zone = i_cal_timezone_get_builtin_timezone_from_tzid(tzid);
            if (!zone) {
                zone = i_cal_timezone_get_builtin_timezone(tzid);
            }
            if (zone) {
                seconds = static_cast<std::int64_t>(i_cal_time_as_timet_with_zone(value, zone));
            }
        }
        if (!seconds) {
            // std::tm counts years from 1900 and months from 0, so 15 March 2025 becomes 125, 2
            // and 15. For a plain date the time fields stay 0, which makes the task due at local
            // midnight as that day begins.
            std::tm local{};
            local.tm_year = i_cal_time_get_year(value) - 1900;
            local.tm_mon = i_cal_time_get_month(value) - 1;
            local.tm_mday = i_cal_time_get_day(value);
            if (!i_cal_time_is_date(value)) {
                local.tm_hour = i_cal_time_get_hour(value);
                local.tm_min = i_cal_time_get_minute(value);
                local.tm_sec = i_cal_time_get_second(value);
            }
            // A negative value lets mktime work out whether daylight saving time applies on that
            // date; 0 would force standard time.
            local.tm_isdst = -1;
            if (const std::time_t time = std::mktime(&local); time != static_cast<std::time_t>(-1)) {
                seconds = static_cast<std::int64_t>(time);
            }
        }
    }
    // The value and the zone id read above belong to this object, so it is freed after their last
    // use.
    e_cal_component_datetime_free(due);
    return seconds;
}

TaskListEntry taskListEntry(ECalComponent* component, const std::string& listName) {
    TaskListEntry entry{.uid = taskListText(e_cal_component_get_uid(component)), .listName = listName};
    if (ECalComponentText* summary = e_cal_component_get_summary(component)) {
        entry.summary = taskListText(e_cal_component_text_get_value(summary));
        e_cal_component_text_free(summary);
    }
    entry.dueEpochSeconds = taskDueSeconds(component);
    if (gchar* categories = e_cal_component_get_categories(component)) {
        entry.categories = categories;
        g_free(categories);
    }
    const ICalPropertyStatus status = e_cal_component_get_status(component);
    ICalTime* completed = e_cal_component_get_completed(component);
    // A cancelled task counts as done, and so does one that carries a completion time whatever its
    // status says.
    entry.isDone = status == I_CAL_STATUS_COMPLETED || status == I_CAL_STATUS_CANCELLED || completed != nullptr;
    if (completed) {
        g_object_unref(completed);
    }
    return entry;
}

}  // namespace

// What the library's callbacks reach: they hold it weakly, so that callbacks that arrive after the client
// went (cancelled with its cancellable) find nothing.
struct EDSTaskListClient::Store {
    // Passed to the calendar requests and the registry request, so that cancelling it once in the
    // destructor ends those still under way. The session bus request runs without it.
    GCancellable* cancellable = g_cancellable_new();
    GDBusConnection* session = nullptr;
    // Null until the registry has answered; isConnected and fetch go by this.
    ESourceRegistry* registry = nullptr;
    // By the task list's source uid.
    std::map<std::string, ECalClient*> clients;
    // Each view holds signal handlers that point at this store, so a view must not outlive it with
    // its handlers connected.
    std::map<std::string, ECalClientView*> views;
    // The list of each task read last, by the task's uid.
    std::map<std::string, std::string> listOfTask;
    // Set when the client starts; view signals call it.
    std::function<void()> changed;

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Pending requests are cancelled first. The handlers are disconnected before the views are
    // released, because they carry this store as a raw pointer and something else may still hold a
    // reference to a view.
    ~Store() {
        g_cancellable_cancel(cancellable);
        for (const auto& [uid, view] : views) {
            g_signal_handlers_disconnect_by_data(view, this);
            e_cal_client_view_stop(view, nullptr);
            g_object_unref(view);
        }
        for (const auto& [uid, client] : clients) {
            g_object_unref(client);
        }
        if (registry) {
            g_object_unref(registry);
        }
        if (session) {
            g_object_unref(session);
        }
        g_object_unref(cancellable);
    }

    // The raw pointer is valid here because the destructor disconnects every handler registered
    // with it.
    static void onViewChanged(ECalClientView*, gpointer, gpointer data) {
        const auto* store = static_cast<Store*>(data);
        if (store->changed) {
            store->changed();
        }
    }
};

namespace {

using StoreReference = std::weak_ptr<EDSTaskListClient::Store>;

// One read over every enabled list: the tasks gathered so far and the lists still to answer.
struct TaskListGathering {
    std::function<void(EDSTaskListClient::Entries)> done;
    Executor* mainExecutor = nullptr;
    // Set to the number of lists before the first request goes out, then lowered once by each
    // list, whether it was read or failed.
    std::size_t pending = 0;
    // Tells lists that were read but are empty (an empty vector) from lists of which none could be
    // read (no value).
    bool anyRead = false;
    std::vector<TaskListEntry> entries;
    std::map<std::string, std::string> listOfTask;

    // Every path of a list's request must end here exactly once, or the caller's function is not
    // called. With three lists of which one fails, the count goes 3, 2, 1, 0, and the last answer
    // posts the tasks of the two that were read.
    void listAnswered(const StoreReference& store) {
        if (--pending > 0) {
            return;
        }
        // The map is replaced as a whole when the read is over, so complete works with the
        // previous one meanwhile. If no list could be read, the previous map stays.
        if (const auto alive = store.lock(); alive && anyRead) {
            alive->listOfTask = std::move(listOfTask);
        }
        EDSTaskListClient::Entries result = anyRead ? EDSTaskListClient::Entries(std::move(entries)) : std::nullopt;
        mainExecutor->post([done = std::move(done), result = std::move(result)] { done(result); });
    }
};

// One list's part in a read. It passes as a raw pointer through the library from the connect
// callback to the objects callback, and the callback that finishes the list's part deletes it.
struct TaskListRead {
    StoreReference store;
    std::shared_ptr<TaskListGathering> gathering;
    std::string listUID;
    std::string listName;
};

void onTaskListObjects(GObject* object, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<TaskListRead> read(static_cast<TaskListRead*>(data));
    GSList* components = nullptr;
    GError* error = nullptr;
    if (e_cal_client_get_object_list_as_comps_finish(E_CAL_CLIENT(object), result, &components, &error)) {
        TaskListGathering& gathering = *read->gathering;
        gathering.anyRead = true;
        for (GSList* item = components; item; item = item->next) {
            // The bound counts over the whole read: if earlier lists gave 9,990 tasks, this one
            // adds 10 and the rest of it is left out. Which lists fill it depends on the order in
            // which they answer.
            if (gathering.entries.size() >= EDSTaskListClient::maximumTasks) {
                break;
            }
            TaskListEntry entry = taskListEntry(E_CAL_COMPONENT(item->data), read->listName);
            // Must come before the move below, which empties the entry's uid. When two lists hold
            // the same uid, the list that answered last is the one kept for complete.
            gathering.listOfTask.insert_or_assign(entry.uid, read->listUID);
            gathering.entries.push_back(std::move(entry));
        }
        // Frees the list and its components; the entries hold their own copies of the texts.
        e_client_util_free_object_slist(components);
    } else {
        g_clear_error(&error);
    }
    read->gathering->listAnswered(read->store);
}

// The query "#t" matches every object. Ownership of the read passes to the callback.
void readTaskList(ECalClient* client, TaskListRead* read, GCancellable* cancellable) {
    e_cal_client_get_object_list_as_comps(client, "#t", cancellable, onTaskListObjects, read);
}

// Follows the list's changes through a view of all its tasks.
void followTaskList(const std::shared_ptr<EDSTaskListClient::Store>& store, const std::string& listUID,
                    ECalClient* client);

void onTaskListConnected(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<TaskListRead> read(static_cast<TaskListRead*>(data));
    GError* error = nullptr;
    EClient* connected = e_cal_client_connect_finish(result, &error);
    g_clear_error(&error);
    const auto store = read->store.lock();
    // A failed connection, or a store that has gone, still counts as an answer; otherwise the
    // other lists' results would wait for this one without end.
    if (!connected || !store) {
        if (connected) {
            g_object_unref(connected);
        }
        read->gathering->listAnswered(read->store);
        return;
    }
    ECalClient* client = E_CAL_CLIENT(connected);
    // Another read may have connected the list meanwhile: the first client stays.
    if (const auto [entry, inserted] = store->clients.emplace(read->listUID, client); !inserted) {
        // This happens when two fetches overlap before the list is first connected. The cached
        // client already has its view requested, so the second is dropped and the read goes on
        // with the first.
        g_object_unref(client);
        client = entry->second;
    } else {
        // On this path the map has taken over the reference that the connection returned; the
        // store's destructor releases it.
        followTaskList(store, read->listUID, client);
    }
    // The callback deletes the read from here on, so it must not be used after this call.
    readTaskList(client, read.release(), store->cancellable);
}

struct TaskListViewRequest {
    StoreReference store;
    std::string listUID;
};

void onTaskListView(GObject* object, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<TaskListViewRequest> request(static_cast<TaskListViewRequest*>(data));
    ECalClientView* view = nullptr;
    GError* error = nullptr;
    const gboolean made = e_cal_client_get_view_finish(E_CAL_CLIENT(object), result, &view, &error);
    g_clear_error(&error);
    const auto store = request->store.lock();
    // A list without a view can still be read; it just reports no changes.
    if (!made || !view) {
        return;
    }
    // A second view of the same list would signal each change twice.
    if (!store || store->views.contains(request->listUID)) {
        g_object_unref(view);
        return;
    }
    // The handlers are connected before the view starts, so that none of its signals is missed.
    for (const char* signal : {"objects-added", "objects-modified", "objects-removed"}) {
        g_signal_connect(view, signal, G_CALLBACK(EDSTaskListClient::Store::onViewChanged), store.get());
    }
    e_cal_client_view_start(view, &error);
    g_clear_error(&error);
    // The map takes over the view's reference, which the store's destructor releases.
    store->views.emplace(request->listUID, view);
}

void followTaskList(const std::shared_ptr<EDSTaskListClient::Store>& store, const std::string& listUID,
                    ECalClient* client) {
    e_cal_client_get_view(client, "#t", store->cancellable, onTaskListView,
                          new TaskListViewRequest{.store = store, .listUID = listUID});
}

// Carries one completion through its two requests, fetching the task and writing it back. It holds
// its own reference to the client, so the client lasts until the answer even if the store goes
// first.
struct TaskCompletion {
    StoreReference store;
    ECalClient* client = nullptr;
    ECalComponent* component = nullptr;
    std::function<void(bool)> done;
    Executor* mainExecutor = nullptr;

    TaskCompletion() = default;
    TaskCompletion(const TaskCompletion&) = delete;
    TaskCompletion& operator=(const TaskCompletion&) = delete;
    ~TaskCompletion() {
        if (component) {
            g_object_unref(component);
        }
        // Released without a null check, so the client must be set before a completion is
        // destroyed; complete sets it right after making one.
        g_object_unref(client);
    }

    // Moves the caller's function out, so it may be called once per completion.
    void answer(bool completed) {
        mainExecutor->post([done = std::move(done), completed] { done(completed); });
    }
};

void onTaskModified(GObject* object, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<TaskCompletion> completion(static_cast<TaskCompletion*>(data));
    GError* error = nullptr;
    const bool modified = e_cal_client_modify_object_finish(E_CAL_CLIENT(object), result, &error) != FALSE;
    g_clear_error(&error);
    completion->answer(modified);
}

// First step of a completion: it changes the fetched task and sends it back. The early returns
// answer false; otherwise the answer comes from onTaskModified.
void onTaskToComplete(GObject* object, GAsyncResult* result, gpointer data) {
    std::unique_ptr<TaskCompletion> completion(static_cast<TaskCompletion*>(data));
    ICalComponent* task = nullptr;
    GError* error = nullptr;
    const gboolean found = e_cal_client_get_object_finish(E_CAL_CLIENT(object), result, &task, &error);
    g_clear_error(&error);
    const auto store = completion->store.lock();
    if (!found || !task || !store) {
        if (task) {
            g_object_unref(task);
        }
        completion->answer(false);
        return;
    }
    // The new component takes over the reference to the task, which is why the task is not
    // released below.
    completion->component = e_cal_component_new_from_icalcomponent(task);
    if (!completion->component) {
        completion->answer(false);
        return;
    }
    e_cal_component_set_status(completion->component, I_CAL_STATUS_COMPLETED);
    e_cal_component_set_percent_complete(completion->component, 100);
    ICalTime* now = i_cal_time_new_current_with_zone(i_cal_timezone_get_utc_timezone());
    // The completion time is in UTC, as iCalendar requires for this property.
    e_cal_component_set_completed(completion->component, now);
    g_object_unref(now);
    // Borrowed from the component, so it is not released here; the completion keeps the component
    // until the change is answered.
    ICalComponent* modified = e_cal_component_get_icalcomponent(completion->component);
    // Read before the call, because C++ does not fix the order in which arguments are evaluated:
    // release() could empty the pointer before the client was read through it.
    ECalClient* client = completion->client;
    e_cal_client_modify_object(client, modified, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE, store->cancellable,
                               onTaskModified, completion.release());
}

// GLib's shared session connection ends the process when the bus goes away; the program outlives it. The
// store keeps the connection, so that GLib does not make a new one (that would end the process) while the
// store's library still uses the bus.
void onTaskListSessionBus(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<StoreReference> reference(static_cast<StoreReference*>(data));
    GDBusConnection* session = g_bus_get_finish(result, nullptr);
    if (!session) {
        return;
    }
    // Done before looking at the store: the connection is shared by the whole process, so the
    // setting takes hold even when the client has already gone.
    g_dbus_connection_set_exit_on_close(session, FALSE);
    if (const auto store = reference->lock(); store && !store->session) {
        store->session = session;
    } else {
        g_object_unref(session);
    }
}

void onTaskRegistry(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<StoreReference> reference(static_cast<StoreReference*>(data));
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_finish(result, &error);
    g_clear_error(&error);
    // If the registry could not be reached, the field stays null and fetch keeps answering with no
    // value.
    if (const auto store = reference->lock(); store && registry) {
        store->registry = registry;
    } else if (registry) {
        g_object_unref(registry);
    }
}

}  // namespace

// Starting is a separate step because it calls weak_from_this, which yields an empty pointer until
// a shared_ptr owns the object, so the constructor could not do it.
std::shared_ptr<EDSTaskListClient> EDSTaskListClient::create(Executor& mainExecutor) {
    auto client = std::make_shared<EDSTaskListClient>(Passkey(), mainExecutor);
    client->start();
    return client;
}

EDSTaskListClient::EDSTaskListClient(Passkey, Executor& mainExecutor)
    : mainExecutor_(mainExecutor), store_(std::make_shared<Store>()) {}

EDSTaskListClient::~EDSTaskListClient() = default;

void EDSTaskListClient::start() {
    const std::weak_ptr<EDSTaskListClient> self = weak_from_this();
    // Held weakly, because the client owns the store and a strong reference back would keep both
    // alive for good.
    store_->changed = [self] {
        if (const auto client = self.lock()) {
            client->noteChanged();
        }
    };
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, onTaskListSessionBus, new StoreReference(store_));
    e_source_registry_new(store_->cancellable, onTaskRegistry, new StoreReference(store_));
}

bool EDSTaskListClient::isConnected() const {
    return store_->registry != nullptr;
}

void EDSTaskListClient::fetch(std::function<void(Entries)> done) {
    // Even this immediate answer is posted, so the caller's function does not run inside fetch.
    if (!store_->registry) {
        mainExecutor_.post([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    GList* sources = e_source_registry_list_enabled(store_->registry, E_SOURCE_EXTENSION_TASK_LIST);
    auto gathering = std::make_shared<TaskListGathering>();
    gathering->done = std::move(done);
    gathering->mainExecutor = &mainExecutor_;
    gathering->pending = g_list_length(sources);
    if (gathering->pending == 0) {
        // No enabled list is a successful read of nothing, so the answer is an empty vector rather
        // than no value. The loop below then has nothing to do.
        mainExecutor_.post([gathering] { gathering->done(std::vector<TaskListEntry>()); });
    }
    for (GList* item = sources; item; item = item->next) {
        ESource* source = E_SOURCE(item->data);
        auto* read = new TaskListRead{.store = store_,
                                      .gathering = gathering,
                                      .listUID = taskListText(e_source_get_uid(source)),
                                      .listName = taskListText(e_source_get_display_name(source))};
        // A list connected by an earlier read is asked directly; its view already exists or has
        // been asked for.
        if (const auto client = store_->clients.find(read->listUID); client != store_->clients.end()) {
            readTaskList(client->second, read, store_->cancellable);
        } else {
            e_cal_client_connect(source, E_CAL_CLIENT_SOURCE_TYPE_TASKS, taskListConnectSeconds, store_->cancellable,
                                 onTaskListConnected, read);
        }
    }
    g_list_free_full(sources, g_object_unref);
}

void EDSTaskListClient::complete(const std::string& uid, std::function<void(bool)> done) {
    const auto list = store_->listOfTask.find(uid);
    // Two lookups: the task's uid gives its list, and the list's uid gives the client. A task
    // unknown to the last successful read, such as one left out by the bound, ends in the false
    // answer below.
    const auto client = list == store_->listOfTask.end() ? store_->clients.end() : store_->clients.find(list->second);
    if (client == store_->clients.end()) {
        mainExecutor_.post([done = std::move(done)] { done(false); });
        return;
    }
    auto* completion = new TaskCompletion();
    completion->store = store_;
    completion->client = E_CAL_CLIENT(g_object_ref(client->second));
    completion->done = std::move(done);
    completion->mainExecutor = &mainExecutor_;
    // The null recurrence id asks for the task itself rather than one occurrence of it.
    e_cal_client_get_object(client->second, uid.c_str(), nullptr, store_->cancellable, onTaskToComplete, completion);
}

Subscription EDSTaskListClient::observeChanges(std::function<void()> observer) {
    return observers_.add(std::move(observer));
}

// Joins bursts of signals: three that arrive before the posted function runs give one notice.
void EDSTaskListClient::noteChanged() {
    if (changePosted_) {
        return;
    }
    changePosted_ = true;
    mainExecutor_.post([self = weak_from_this()] {
        if (const auto client = self.lock()) {
            // Cleared before the observers run, so that a change reported while they run posts a
            // new notice instead of being lost.
            client->changePosted_ = false;
            client->observers_.notify();
        }
    });
}

std::optional<std::string> EDSTaskListClient::taskApplicationID() {
    GAppInfo* application = g_app_info_get_default_for_type("x-scheme-handler/task", FALSE);
    if (!application) {
        return std::nullopt;
    }
    std::string id = taskListText(g_app_info_get_id(application));
    g_object_unref(application);
    constexpr std::string_view suffix = ".desktop";
    if (id.ends_with(suffix)) {
        // For example, "tasks.desktop" becomes "tasks".
        id.resize(id.size() - suffix.size());
    }
    // An application without an id counts as none.
    return id.empty() ? std::nullopt : std::optional(std::move(id));
}

}  // namespace nimbrel
