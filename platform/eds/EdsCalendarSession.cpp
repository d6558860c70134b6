#include "platform/eds/EdsCalendarSession.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/eds/EdsEventOccurrences.h"

namespace nimbrel {

namespace {

// A calendar's client is taken as soon as its backend has opened, without waiting for the backend to be
// online: what a remote calendar fetches later reaches the view as changes, and a store that is only
// starting never holds the first listing back.
constexpr guint32 edsNoConnectedWait = static_cast<guint32>(-1);

// The bus name of the store's calendar factory, which runs the calendars' backends.
constexpr const char* edsCalendarFactoryBusName = "org.gnome.evolution.dataserver.Calendar8";

struct EdsSaveRequest {
    std::weak_ptr<EdsCalendarSession> session;
    CalendarStoreEvent event;
    std::function<void(CalendarStoreClient::SaveResult)> answer;
};

void edsSaved(GObject* client, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<EdsSaveRequest> request(static_cast<EdsSaveRequest*>(data));
    gchar* uid = nullptr;
    GError* error = nullptr;
    const bool saved = e_cal_client_create_object_finish(E_CAL_CLIENT(client), result, &uid, &error);
    g_clear_error(&error);
    if (saved && uid) request->event.eventIdentifier = request->event.calendarItemIdentifier = std::string(uid);
    g_free(uid);
    if (request->session.expired()) return;
    if (saved) {
        request->answer(std::move(request->event));
    } else {
        request->answer(CalendarStoreClient::SaveFailure{});
    }
}

std::string edsRecurrenceKey(ICalComponent* component) {
    gchar* recurrence = e_cal_util_component_get_recurid_as_string(component);
    std::string key = recurrence ? recurrence : "";
    g_free(recurrence);
    return key;
}

std::string edsTimeText(std::time_t time) {
    gchar* text = isodate_from_time_t(time);
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

ICalTime* edsTimeOf(Date date, bool isAllDay) {
    ICalTimezone* zone = isAllDay ? e_cal_util_get_system_timezone() : i_cal_timezone_get_utc_timezone();
    return i_cal_time_new_from_timet_with_zone(timeOfDate(date), isAllDay ? 1 : 0, zone);
}

}  // namespace

struct EdsCalendarSession::Pending {
    std::weak_ptr<EdsCalendarSession> session;
    std::string calendarID;
    std::uint64_t viewRequest = 0;
};

struct EdsCalendarSession::Hop {
    std::weak_ptr<EdsCalendarSession> session;
    std::function<void(EdsCalendarSession&)> work;
};

EdsCalendarSession::EdsCalendarSession(Publish publish)
    : publish_(std::move(publish)), context_(g_main_context_ref_thread_default()), cancellable_(g_cancellable_new()) {}

void EdsCalendarSession::onOwnContext(std::function<void(EdsCalendarSession&)> work) {
    if (g_main_context_is_owner(context_)) {
        work(*this);
        return;
    }
    g_main_context_invoke_full(
        context_, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            const auto* hop = static_cast<const Hop*>(data);
            if (const auto session = hop->session.lock()) hop->work(*session);
            return G_SOURCE_REMOVE;
        },
        new Hop{weak_from_this(), std::move(work)}, [](gpointer data) { delete static_cast<Hop*>(data); });
}

EdsCalendarSession::~EdsCalendarSession() {
    g_cancellable_cancel(cancellable_.get());
    for (const guint watch : {registryWatch_, factoryWatch_}) {
        if (watch != 0) g_bus_unwatch_name(watch);
    }
    for (auto& [id, calendar] : calendars_) {
        closeView(calendar);
        dropClient(calendar);
    }
    if (registry_) g_signal_handlers_disconnect_by_data(registry_.get(), this);
    g_main_context_unref(context_);
}

// The registry is asked for at once (the bus starts it when it is not running); its bus name and the
// calendar factory's are followed from when the bus connection is there.
void EdsCalendarSession::start() {
    connectRegistry();
    g_bus_get(G_BUS_TYPE_SESSION, cancellable_.get(), busReady, new Pending{weak_from_this(), {}, 0});
}

void EdsCalendarSession::busReady(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GObjectPointer<GDBusConnection> bus{g_bus_get_finish(result, nullptr)};
    const auto session = pending->session.lock();
    if (!session || !bus) return;
    // The program outlives the bus: GLib's shared connection must not end the process when it closes.
    g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    session->bus_ = std::move(bus);
    session->registryWatch_ = g_bus_watch_name_on_connection(
        session->bus_.get(), EdsCalendarStoreClient::registryBusName, G_BUS_NAME_WATCHER_FLAGS_NONE, registryAppeared,
        registryVanished, session.get(), nullptr);
    session->factoryWatch_ = g_bus_watch_name_on_connection(session->bus_.get(), edsCalendarFactoryBusName,
                                                            G_BUS_NAME_WATCHER_FLAGS_NONE, factoryAppeared,
                                                            factoryVanished, session.get(), nullptr);
}

void EdsCalendarSession::registryAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    auto* session = static_cast<EdsCalendarSession*>(data);
    if (!session->registry_) session->connectRegistry();
}

void EdsCalendarSession::registryVanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* session = static_cast<EdsCalendarSession*>(data);
    // Before the first answer the name is simply not there yet.
    if (!session->registry_) return;
    session->dropRegistry();
    session->unavailableDetail_ = "the calendar service left the session bus";
    session->publish();
}

// Calendars whose backend died are connected again.
void EdsCalendarSession::factoryAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    auto* session = static_cast<EdsCalendarSession*>(data);
    session->factoryOnBus_ = true;
    for (auto& [id, calendar] : session->calendars_) {
        if (calendar.connecting) {
            calendar.factoryCameMeanwhile = true;
        } else if (!calendar.client) {
            session->connectCalendar(id, calendar);
        }
    }
}

void EdsCalendarSession::factoryVanished(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<EdsCalendarSession*>(data)->factoryOnBus_ = false;
}

void EdsCalendarSession::connectRegistry() {
    if (registryAsked_) return;
    registryAsked_ = true;
    e_source_registry_new(cancellable_.get(), registryReady, new Pending{weak_from_this(), {}, 0});
}

void EdsCalendarSession::dropRegistry() {
    for (auto& [id, calendar] : calendars_) {
        closeView(calendar);
        dropClient(calendar);
    }
    calendars_.clear();
    g_signal_handlers_disconnect_by_data(registry_.get(), this);
    registry_.reset();
}

void EdsCalendarSession::registryReady(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    GObjectPointer<ESourceRegistry> registry{e_source_registry_new_finish(result, &error)};
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    const auto session = pending->session.lock();
    if (!session || cancelled) return;
    session->registryAsked_ = false;
    session->registryAnswered_ = true;
    if (!registry) {
        if (!session->registry_) {
            session->unavailableDetail_ = "no calendar service on the session bus";
            session->publish();
        }
        return;
    }
    if (session->registry_) return;
    session->unavailableDetail_.reset();
    session->registry_ = std::move(registry);
    for (const char* signal : {"source-added", "source-removed", "source-changed", "source-enabled", "source-disabled",
                               "notify::default-calendar"}) {
        g_signal_connect_swapped(session->registry_.get(), signal, G_CALLBACK(registryChanged), session.get());
    }
    session->followSources();
    session->publish();
}

void EdsCalendarSession::registryChanged(gpointer data) {
    static_cast<EdsCalendarSession*>(data)->onOwnContext([](EdsCalendarSession& session) {
        if (!session.registry_) return;
        session.followSources();
        session.publish();
    });
}

// Keeps a calendar, and connects a client, for each enabled event calendar of the registry.
void EdsCalendarSession::followSources() {
    GList* sources = e_source_registry_list_enabled(registry_.get(), E_SOURCE_EXTENSION_CALENDAR);
    std::map<std::string, Calendar> kept;
    for (GList* item = sources; item != nullptr; item = item->next) {
        auto* source = static_cast<ESource*>(item->data);
        const std::string id = e_source_get_uid(source);
        if (const auto found = calendars_.find(id); found != calendars_.end()) {
            kept.insert(calendars_.extract(found));
            continue;
        }
        Calendar& added = kept[id];
        added.source = retained(source);
        connectCalendar(id, added);
    }
    g_list_free_full(sources, g_object_unref);
    for (auto& [id, gone] : calendars_) {
        closeView(gone);
        dropClient(gone);
    }
    calendars_ = std::move(kept);
}

void EdsCalendarSession::connectCalendar(const std::string& calendarID, Calendar& calendar) {
    calendar.connecting = true;
    calendar.factoryCameMeanwhile = false;
    e_cal_client_connect(calendar.source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS, edsNoConnectedWait, cancellable_.get(),
                         clientReady, new Pending{weak_from_this(), calendarID, 0});
}

void EdsCalendarSession::dropClient(Calendar& calendar) {
    if (!calendar.client) return;
    g_signal_handlers_disconnect_by_data(calendar.client.get(), this);
    calendar.client.reset();
}

// The calendar's backend went away: its events go until it is connected again, at once when the factory is
// still (or already again) on the bus, else when it is back.
void EdsCalendarSession::backendDied(gpointer data, ECalClient* client) {
    // Only compared, never used: a client the session still holds cannot be another one at the same address.
    static_cast<EdsCalendarSession*>(data)->onOwnContext([client](EdsCalendarSession& session) {
        const auto dead = std::find_if(session.calendars_.begin(), session.calendars_.end(),
                                       [client](const auto& entry) { return entry.second.client.get() == client; });
        if (dead == session.calendars_.end()) return;
        session.closeView(dead->second);
        session.dropClient(dead->second);
        if (session.factoryOnBus_) session.connectCalendar(dead->first, dead->second);
        session.publish();
    });
}

void EdsCalendarSession::clientReady(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    GObjectPointer<EClient> client{e_cal_client_connect_finish(result, &error)};
    g_clear_error(&error);
    const auto session = pending->session.lock();
    if (!session) return;
    const auto found = session->calendars_.find(pending->calendarID);
    if (found == session->calendars_.end()) return;
    found->second.connecting = false;
    if (!client && std::exchange(found->second.factoryCameMeanwhile, false)) {
        session->connectCalendar(pending->calendarID, found->second);
        return;
    }
    if (!client || found->second.client) return;
    found->second.client.reset(E_CAL_CLIENT(client.release()));
    g_signal_connect_swapped(found->second.client.get(), "notify::readonly", G_CALLBACK(registryChanged),
                             session.get());
    g_signal_connect_swapped(found->second.client.get(), "backend-died", G_CALLBACK(backendDied), session.get());
    session->openView(pending->calendarID);
    session->publish();
}

void EdsCalendarSession::follow(std::time_t start, std::time_t end) {
    window_ = {start, end};
    // Each view opened may run other callbacks of this thread that change the calendars: go by their ids.
    std::vector<std::string> ids;
    ids.reserve(calendars_.size());
    for (const auto& [id, calendar] : calendars_) {
        ids.push_back(id);
    }
    for (const std::string& id : ids) {
        openView(id);
    }
    publish();
}

void EdsCalendarSession::openView(const std::string& calendarID) {
    if (const auto found = calendars_.find(calendarID); found != calendars_.end()) {
        closeView(found->second);
    }
    const auto found = calendars_.find(calendarID);
    if (found == calendars_.end()) return;
    Calendar& calendar = found->second;
    if (!window_ || !calendar.client) return;
    const std::string query = "(occur-in-time-range? (make-time \"" + edsTimeText(window_->first) +
                              "\") (make-time \"" + edsTimeText(window_->second) + "\"))";
    e_cal_client_get_view(calendar.client.get(), query.c_str(), cancellable_.get(), viewReady,
                          new Pending{weak_from_this(), calendarID, calendar.viewRequest});
}

void EdsCalendarSession::closeView(Calendar& calendar) {
    ++calendar.viewRequest;
    if (calendar.view) {
        g_signal_handlers_disconnect_by_data(calendar.view.get(), this);
        e_cal_client_view_stop(calendar.view.get(), nullptr);
        calendar.view.reset();
    }
    calendar.components.clear();
    calendar.occurrences.clear();
}

void EdsCalendarSession::viewReady(GObject* client, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    ECalClientView* made = nullptr;
    GError* error = nullptr;
    e_cal_client_get_view_finish(E_CAL_CLIENT(client), result, &made, &error);
    g_clear_error(&error);
    GObjectPointer<ECalClientView> view{made};
    const auto session = pending->session.lock();
    if (!session || !view) return;
    const auto found = session->calendars_.find(pending->calendarID);
    if (found == session->calendars_.end() || found->second.viewRequest != pending->viewRequest) return;
    EdsCalendarSession* self = session.get();
    g_signal_connect(view.get(), "objects-added", G_CALLBACK(objectsChanged), self);
    g_signal_connect(view.get(), "objects-modified", G_CALLBACK(objectsChanged), self);
    g_signal_connect(view.get(), "objects-removed", G_CALLBACK(objectsRemoved), self);
    g_signal_connect(view.get(), "complete", G_CALLBACK(viewComplete), self);
    found->second.view = std::move(view);
    e_cal_client_view_start(found->second.view.get(), nullptr);
}

EdsCalendarSession::Calendar* EdsCalendarSession::calendarOfView(ECalClientView* view) {
    const auto found = std::find_if(calendars_.begin(), calendars_.end(),
                                    [&](const auto& entry) { return entry.second.view.get() == view; });
    return found == calendars_.end() ? nullptr : &found->second;
}

void EdsCalendarSession::changeThroughView(ECalClientView* view, gpointer data, std::function<void(Calendar&)> change) {
    // The view is held until the change is applied, so that no later view can take its address meanwhile.
    auto held = std::shared_ptr<ECalClientView>(retained(view).release(), GObjectRelease());
    static_cast<EdsCalendarSession*>(data)->onOwnContext(
        [held = std::move(held), change = std::move(change)](EdsCalendarSession& session) {
            Calendar* calendar = session.calendarOfView(held.get());
            if (calendar == nullptr) return;
            change(*calendar);
            session.expand(*calendar);
            session.publish();
        });
}

void EdsCalendarSession::objectsChanged(ECalClientView* view, const GSList* objects, gpointer data) {
    // The list lives only while the signal is emitted: the components are copied first.
    auto copies = std::make_shared<std::vector<GObjectPointer<ICalComponent>>>();
    for (const GSList* item = objects; item != nullptr; item = item->next) {
        copies->emplace_back(i_cal_component_clone(static_cast<ICalComponent*>(item->data)));
    }
    changeThroughView(view, data, [copies](Calendar& calendar) {
        for (GObjectPointer<ICalComponent>& component : *copies) {
            const char* uid = i_cal_component_get_uid(component.get());
            if (uid == nullptr) continue;
            calendar.components[{uid, edsRecurrenceKey(component.get())}] = std::move(component);
        }
    });
}

void EdsCalendarSession::objectsRemoved(ECalClientView* view, const GSList* ids, gpointer data) {
    // Each removed event by identifier, with the changed occurrence it names (empty for the whole event).
    std::vector<std::pair<std::string, std::string>> removed;
    for (const GSList* item = ids; item != nullptr; item = item->next) {
        auto* id = static_cast<ECalComponentId*>(item->data);
        const char* uid = e_cal_component_id_get_uid(id);
        const char* recurrence = e_cal_component_id_get_rid(id);
        removed.emplace_back(uid != nullptr ? uid : "", recurrence != nullptr ? recurrence : "");
    }
    changeThroughView(view, data, [removed = std::move(removed)](Calendar& calendar) {
        for (const auto& [uid, recurrence] : removed) {
            // Without a changed occurrence named the whole event goes.
            std::erase_if(calendar.components, [&](const auto& entry) {
                return entry.first.first == uid && (recurrence.empty() || entry.first.second == recurrence);
            });
        }
    });
}

void EdsCalendarSession::viewComplete(ECalClientView*, const GError*, gpointer data) {
    static_cast<EdsCalendarSession*>(data)->onOwnContext([](EdsCalendarSession& session) { session.publish(); });
}

void EdsCalendarSession::expand(Calendar& calendar) {
    std::vector<ICalComponent*> components;
    for (const auto& [key, component] : calendar.components) {
        components.push_back(component.get());
    }
    calendar.occurrences = eventOccurrences(components, window_->first, window_->second, calendar.client.get(),
                                            e_cal_util_get_system_timezone(), e_source_get_uid(calendar.source.get()));
}

void EdsCalendarSession::publish() {
    EdsCalendarSnapshot snapshot{.registryAnswered = registryAnswered_, .unavailableDetail = unavailableDetail_};
    for (const auto& [id, calendar] : calendars_) {
        if (!calendar.client) continue;
        ESource* source = calendar.source.get();
        CalendarStoreCalendar described{
            .id = id,
            .title = e_source_get_display_name(source) ? e_source_get_display_name(source) : "",
            .allowsContentModifications = !e_client_is_readonly(E_CLIENT(calendar.client.get())),
        };
        if (const char* parent = e_source_get_parent(source)) {
            if (GObjectPointer<ESource> account{e_source_registry_ref_source(registry_.get(), parent)}) {
                if (const char* name = e_source_get_display_name(account.get())) described.sourceTitle = name;
            }
        }
        auto* selectable = static_cast<ESourceSelectable*>(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
        if (gchar* color = e_source_selectable_dup_color(selectable)) {
            described.color = RGBAColor::fromHexString(std::string_view(color));
            g_free(color);
        }
        snapshot.calendars.push_back(std::move(described));
        snapshot.events.insert(snapshot.events.end(), calendar.occurrences.begin(), calendar.occurrences.end());
    }
    std::stable_sort(snapshot.calendars.begin(), snapshot.calendars.end(),
                     [](const CalendarStoreCalendar& a, const CalendarStoreCalendar& b) { return a.title < b.title; });
    if (registry_) {
        if (GObjectPointer<ESource> chosen{e_source_registry_ref_default_calendar(registry_.get())}) {
            snapshot.defaultCalendarID = e_source_get_uid(chosen.get());
        }
    }
    publish_(std::move(snapshot));
}

void EdsCalendarSession::save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
                              std::function<void(CalendarStoreClient::SaveResult)> answer) {
    const auto found = calendars_.find(calendarID);
    if (found == calendars_.end() || !found->second.client) return answer(CalendarStoreClient::SaveFailure{});
    GObjectPointer<ICalComponent> component{i_cal_component_new_vevent()};
    gchar* uid = e_util_generate_uid();
    i_cal_component_set_uid(component.get(), uid);
    g_free(uid);
    i_cal_component_set_summary(component.get(), draft.title.c_str());
    const GObjectPointer<ICalTime> start{edsTimeOf(draft.startDate, draft.isAllDay)};
    const GObjectPointer<ICalTime> end{edsTimeOf(draft.endDate, draft.isAllDay)};
    i_cal_component_set_dtstart(component.get(), start.get());
    i_cal_component_set_dtend(component.get(), end.get());
    const GObjectPointer<ICalTime> stamp{i_cal_time_new_current_with_zone(i_cal_timezone_get_utc_timezone())};
    i_cal_component_set_dtstamp(component.get(), stamp.get());
    if (draft.location) i_cal_component_set_location(component.get(), draft.location->c_str());
    if (draft.url) i_cal_component_take_property(component.get(), i_cal_property_new_url(draft.url->c_str()));
    auto* request = new EdsSaveRequest{
        .session = weak_from_this(),
        .event = {.title = draft.title,
                  .startDate = draft.startDate,
                  .endDate = draft.endDate,
                  .isAllDay = draft.isAllDay,
                  .url = draft.url,
                  .location = draft.location,
                  .calendarID = calendarID},
        .answer = std::move(answer),
    };
    e_cal_client_create_object(found->second.client.get(), component.get(), E_CAL_OPERATION_FLAG_NONE,
                               cancellable_.get(), edsSaved, request);
}

}  // namespace nimbrel
