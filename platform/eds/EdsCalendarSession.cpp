#include "platform/eds/EdsCalendarSession.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "core/text/OutsideText.h"
#include "platform/AppLogger.h"
#include "platform/eds/EdsCalendarOccurrences.h"
#include "platform/eds/EdsCalendarRecords.h"
#include "platform/eds/EdsEventOccurrences.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsReadFailure.h"
#include "platform/eds/EdsTaskEntries.h"
#include "platform/gio/GErrorRelease.h"

namespace nimbrel {

namespace {

// A client is taken as soon as its backend has opened, without waiting for the backend to be online: what
// a remote calendar fetches later reaches the view as changes, and a store that is only starting never
// holds the first listing back.
constexpr guint32 edsNoConnectedWait = static_cast<guint32>(-1);

// Every task of a list.
constexpr const char* edsAllTasksQuery = "#t";

// Why a calendar whose connection ends again and again is unreadable.
constexpr const char* keepsStoppingReason = "the calendar service keeps stopping";
// What the log says of the first end in a row of that kind.
constexpr const char* stoppedReason = "the calendar service stopped";

// Whether the store's copy of the calendar never held anything: its revision is set at its first change.
bool edsCopyNeverFilled(ECalClient* client) {
    gchar* revision = nullptr;
    eds().e_client_get_backend_property_sync(edsClient(client), CLIENT_BACKEND_PROPERTY_REVISION, &revision, nullptr,
                                             nullptr);
    const bool neverFilled = revision == nullptr || *revision == '\0';
    g_free(revision);
    return neverFilled;
}

// Why a request failed, as the log says it: the program's phrase and what the store said.
QString loggedReason(const EdsReadFailure& failure) {
    return AppLogger::privateValue(QString::fromStdString(
        failure.storeMessage.empty() ? failure.reason : failure.reason + "; the store said: " + failure.storeMessage));
}

}  // namespace

struct EdsCalendarSession::Pending {
    WeakReference<EdsCalendarSession> session;
    Kind kind = Kind::events;
    std::string id{};
    // The number of the request it answers.
    std::uint64_t request = 0;
    // How many times the calendar factory had left when it was asked.
    std::uint64_t factoryDepartures = 0;
    // Of a request made through a client: the owner of the factory's name that the client was connected to.
    std::optional<std::string> serviceOwner{};

    // The path of its request, made through `client` unless it asked for one.
    EdsRequestPath path(GObject* client) const {
        return client != nullptr ? edsPathThrough(edsClientProxy(edsCalClient(client)), serviceOwner)
                                 : EdsRequestPath::connecting;
    }
};

struct EdsCalendarSession::Hop {
    WeakReference<EdsCalendarSession> session;
    std::function<void(EdsCalendarSession&)> work;
};

EdsCalendarSession::EdsCalendarSession(Publish publish)
    : publish_(std::move(publish)),
      context_(g_main_context_ref_thread_default()),
      cancellable_(gio().g_cancellable_new()),
      zone_(eds().i_cal_timezone_get_utc_timezone()),
      hopTarget_(lifetime_.weak()) {
    // The registry client outlives the session's end (its filter keeps the teardown from starting services):
    // what it reports meanwhile is dropped.
    const auto alive = [session = lifetime_.weak()](auto work) {
        return [session, work](auto&&... arguments) {
            if (EdsCalendarSession* const held = session.get()) work(*held, std::move(arguments)...);
        };
    };
    registryClient_.emplace(
        cancellable_.get(),
        EdsRegistryClient::Events{
            .answered = alive([](EdsCalendarSession& session, GObjectPointer<ESourceRegistry> registry) {
                session.registryAnswered(std::move(registry));
            }),
            .appeared = alive([](EdsCalendarSession& session) { session.connectRegistry(); }),
            .left = alive([](EdsCalendarSession& session) { session.registryLeft(); }),
            .factoryAppeared = alive([](EdsCalendarSession& session) { session.connectWaitingLists(); }),
            .factoryLeft = alive([](EdsCalendarSession& session) { ++session.factoryDepartures_; }),
            .overtaken = alive(
                [](EdsCalendarSession& session, GObjectPointer<ESourceRegistry> registry) { session.letGo(registry); }),
        });
}

void EdsCalendarSession::onOwnContext(std::function<void(EdsCalendarSession&)> work) {
    if (g_main_context_is_owner(context_)) {
        work(*this);
        return;
    }
    g_main_context_invoke_full(
        context_, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            const auto* hop = static_cast<const Hop*>(data);
            if (EdsCalendarSession* const session = hop->session.get()) hop->work(*session);
            return G_SOURCE_REMOVE;
        },
        new Hop{hopTarget_, std::move(work)}, [](gpointer data) { delete static_cast<Hop*>(data); });
}

template <typename Object>
void EdsCalendarSession::letGo(GObjectPointer<Object>& object) {
    if (!object) return;
    letGo_.emplace_back(object.release());
    // A session that is ending releases them itself.
    if (releasing_ || !lifetime_.weak().get()) return;
    releasing_ = g_idle_source_new();
    g_source_set_priority(releasing_, G_PRIORITY_DEFAULT);
    g_source_set_callback(releasing_, releaseLetGo, this, nullptr);
    g_source_attach(releasing_, context_);
}

// Nothing of the session runs once the release of what it held has begun: its callbacks find it gone, its
// sources are removed and its handlers disconnected.
EdsCalendarSession::~EdsCalendarSession() {
    lifetime_.end();
    gio().g_cancellable_cancel(cancellable_.get());
    for (GSource* source : {publishing_, releasing_}) {
        if (!source) continue;
        g_source_destroy(source);
        g_source_unref(source);
    }
    publishing_ = releasing_ = nullptr;
    registryRetry_.stop();
    dropRegistry();
    letGo(sharedRegistry_);
    std::exchange(letGo_, {}).clear();
    registryClient_.reset();
    g_main_context_unref(context_);
}

void EdsCalendarSession::start() {
    registryClient_->start();
}

void EdsCalendarSession::useTimeZone(const std::string& zone) {
    definedZone_ = edsZoneDefined(zone);
    zone_ = definedZone_ ? definedZone_.get() : edsZoneNamed(zone);
}

// A registry restarted through the bus (the store's update, its crash) is back within seconds: meanwhile
// each calendar keeps how it was listed, and reads as being read, so that what was read of it is kept on
// screen. Each departure counts as an end of each connection held or asked for; one that waits after an
// end or a failure has nothing to end, as its backend's death was counted already, and goes on waiting out
// its pause.
void EdsCalendarSession::registryLeft() {
    if (registry_) {
        leftDefaultCalendarID_ = defaultCalendarID();
        for (auto& [id, calendar] : calendars_) {
            auto* const events = calendar.events();
            if (events && calendar.source) {
                events->described = edsDescribedCalendar(id, calendar.source.get(), registry_.get(), nullptr);
            }
        }
        gio().disconnectAll(registry_.get(), this);
        letGo(registry_);
    }
    // Connected again through the registry that answers, once their pause has passed.
    for (const Kind kind : {Kind::events, Kind::tasks}) {
        for (auto& [id, list] : followedLists(kind)) {
            if (list.connection.stage() != EdsCalendarConnection::Stage::waiting) {
                endConnection(list, keepsStoppingReason, true);
            }
            letGo(list.source);
        }
    }
    AppLogger::sources().notice(
        QStringLiteral("calendar store: its registry left the session bus; asking for it again"));
    registryReturning_ = true;
    changedBoth();
    connectRegistry();
}

// Someone started the factory: the calendars and task lists that wait after one end in a row at most, and
// no failure, are connected at once; one that keeps ending, or failed, waits out its pause.
void EdsCalendarSession::connectWaitingLists() {
    for (const Kind kind : {Kind::events, Kind::tasks}) {
        for (auto& [id, list] : followedLists(kind)) {
            if (list.source && list.connection.connectsWhenFactoryAppears()) {
                connectList(id, list);
            }
        }
        changed(kind);
    }
}

void EdsCalendarSession::connectRegistry() {
    if (!registry_) registryClient_->ask();
}

void EdsCalendarSession::dropRegistry() {
    leftDefaultCalendarID_.reset();
    letGoOfAll(calendars_);
    letGoOfAll(taskLists_);
    if (registry_) gio().disconnectAll(registry_.get(), this);
    letGo(registry_);
}

void EdsCalendarSession::letGoOfAll(FollowedLists& held) {
    for (auto& [id, list] : held) {
        closeView(list);
        dropClient(list);
        stopFollowingServerSync(list);
        letGo(list.source);
    }
    held.clear();
}

// Destroyed with the session, so that it never runs after it. Releasing the store's objects may run this
// loop (and in it anything of the session, its end included): the session is not touched after it.
gboolean EdsCalendarSession::releaseLetGo(gpointer data) {
    auto* session = static_cast<EdsCalendarSession*>(data);
    g_source_unref(std::exchange(session->releasing_, nullptr));
    { const std::vector<GObjectPointer<void>> releasing = std::exchange(session->letGo_, {}); }
    return G_SOURCE_REMOVE;
}

// Asked for again after a pause, which may start it.
void EdsCalendarSession::registryAnswered(GObjectPointer<ESourceRegistry> registry) {
    const bool returning = std::exchange(registryReturning_, false);
    if (!registry) {
        dropRegistry();
        availability_ = {.answered = true,
                         .unavailableDetail = returning ? "the calendar service left the session bus"
                                                        : "no calendar service on the session bus"};
        changedBoth();
        const unsigned pauseMs = registryPause_.next();
        AppLogger::sources().notice(
            QStringLiteral("calendar store: its registry could not be had; asking for it again in %1 s")
                .arg(pauseMs / 1000));
        registryRetry_.start(context_, pauseMs, [this] { connectRegistry(); });
        return;
    }
    availability_.answered = true;
    if (registry_) {
        letGo(registry);
        return;
    }
    availability_.unavailableDetail.reset();
    registryPause_.startOver();
    leftDefaultCalendarID_.reset();
    if (!sharedRegistry_) sharedRegistry_ = retained(registry.get());
    registry_ = std::move(registry);
    for (const char* signal : {"source-added", "source-removed", "source-changed", "source-enabled", "source-disabled",
                               "notify::default-calendar"}) {
        gio().connect(registry_.get(), signal, G_CALLBACK(registryChanged), this, G_CONNECT_SWAPPED);
    }
    followSources(Kind::events);
    followSources(Kind::tasks);
    changedBoth();
}

void EdsCalendarSession::registryChanged(gpointer data) {
    static_cast<EdsCalendarSession*>(data)->onOwnContext([](EdsCalendarSession& session) {
        if (!session.registry_) return;
        session.followSources(Kind::events);
        session.followSources(Kind::tasks);
        session.changedBoth();
    });
}

// Keeps a list, and connects a client, for each enabled event calendar (or, once tasks are followed,
// each enabled task list) of the registry.
void EdsCalendarSession::followSources(Kind kind) {
    if (kind == Kind::tasks && !tasksFollowed_) return;
    FollowedLists& current = followedLists(kind);
    const char* extension = kind == Kind::events ? E_SOURCE_EXTENSION_CALENDAR : E_SOURCE_EXTENSION_TASK_LIST;
    GList* sources = eds().e_source_registry_list_enabled(registry_.get(), extension);
    FollowedLists kept;
    for (GList* item = sources; item != nullptr; item = item->next) {
        auto* source = static_cast<ESource*>(item->data);
        const std::string id = edsText(eds().e_source_get_uid(source));
        if (const auto found = current.find(id); found != current.end()) {
            EdsFollowedList& returned = kept.insert(current.extract(found)).position->second;
            // Kept while its registry was away: connected anew through the registry that answered, at once
            // unless it waits out a pause.
            if (!returned.source) {
                returned.source = retained(source);
                if (auto* const events = returned.events()) events->described.reset();
                if (!returned.connection.waitsOutPause()) connectList(id, returned);
            }
            continue;
        }
        EdsFollowedList& added = kept.try_emplace(id, kind).first->second;
        added.source = retained(source);
        connectList(id, added);
    }
    g_list_free_full(sources, gio().g_object_unref);
    letGoOfAll(current);
    current = std::move(kept);
}

void EdsCalendarSession::connectList(const std::string& id, EdsFollowedList& list) {
    const Kind kind = list.kind();
    followServerSync(list);
    const std::uint64_t request = ++requests_;
    list.connection.connect(request);
    const ECalClientSourceType type = kind == Kind::events ? E_CAL_CLIENT_SOURCE_TYPE_EVENTS
                                                           : E_CAL_CLIENT_SOURCE_TYPE_TASKS;
    eds().e_cal_client_connect(list.source.get(), type, edsNoConnectedWait, cancellable_.get(), clientReady,
                               new Pending{lifetime_.weak(), kind, id, request, factoryDepartures_});
}

// A calendar whose source names a web address (a calendar on the web, or on a CalDAV server) is one that
// the store keeps as a copy of its server's. The store reports through the source when it cannot reach the
// server, also while the client is still being connected.
void EdsCalendarSession::followServerSync(EdsFollowedList& list) {
    stopFollowingServerSync(list);
    auto* const calendar = list.events();
    if (!calendar || !eds().e_source_has_extension(list.source.get(), E_SOURCE_EXTENSION_WEBDAV_BACKEND)) return;
    calendar->serverSync.emplace();
    gio().connect(list.source.get(), "credentials-required", G_CALLBACK(serverUnreachable), this);
}

void EdsCalendarSession::stopFollowingServerSync(EdsFollowedList& list) {
    auto* const calendar = list.events();
    if (!calendar || !calendar->serverSync) return;
    if (list.source) gio().disconnectAll(list.source.get(), this);
    calendar->serverSync.reset();
}

void EdsCalendarSession::takeSyncStep(const std::string& id, EdsFollowedList& calendar, EdsServerSync::Next next) {
    switch (next) {
    case EdsServerSync::Next::askForSync: {
        const std::uint64_t request = ++requests_;
        calendar.connection.syncAsked(request);
        eds().e_client_refresh(
            edsClient(calendar.client.get()), cancellable_.get(), syncAnswered,
            new Pending{lifetime_.weak(), Kind::events, id, request, factoryDepartures_, calendar.serviceOwner});
        return;
    }
    case EdsServerSync::Next::readAgain:
        openView(Kind::events, id);
        return;
    case EdsServerSync::Next::nothing:
        return;
    }
}

void EdsCalendarSession::syncAnswered(GObject* client, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    const bool taken = eds().e_client_refresh_finish(edsClient(client), result, &error) != FALSE;
    const bool cancelled = g_error_matches(error, gio().g_io_error_quark(), G_IO_ERROR_CANCELLED);
    std::optional<EdsReadFailure> failure;
    if (!taken) failure = readFailure(error, pending->path(client));
    g_clear_error(&error);
    EdsCalendarSession* const session = pending->session.get();
    if (!session || cancelled) return;
    const auto found = session->calendars_.find(pending->id);
    if (found == session->calendars_.end() || !found->second.connection.awaitsSync(pending->request)) return;
    EdsFollowedList& calendar = found->second;
    calendar.connection.syncAnswered();
    if (failure) {
        AppLogger::sources().notice(
            QStringLiteral("calendar store: a sync of calendar %1 was refused (%2)")
                .arg(AppLogger::privateValue(QString::fromStdString(pending->id)), loggedReason(*failure)));
    }
    if (EdsServerSync* sync = calendar.serverSync()) {
        sync->syncAnswered(failure ? std::optional(failure->reason) : std::nullopt);
    }
    session->changed(Kind::events);
}

// The reason is made while the signal is emitted: the error lives only as long.
void EdsCalendarSession::serverUnreachable(ESource* source, ESourceCredentialsReason reason, const gchar*,
                                           GTlsCertificateFlags, const GError* error, gpointer data) {
    // Only compared, never used: a source the session still holds cannot be another one at the same address.
    static_cast<EdsCalendarSession*>(data)->onOwnContext(
        [source, why = unreachableFailure(reason, error)](EdsCalendarSession& session) {
            for (auto& [id, calendar] : session.calendars_) {
                if (calendar.source.get() != source || !calendar.serverSync()) continue;
                AppLogger::sources().notice(
                    QStringLiteral("calendar store: the copy of calendar %1 could not be brought up to date (%2)")
                        .arg(AppLogger::privateValue(QString::fromStdString(id)), loggedReason(why)));
                calendar.serverSync()->unreachable(why.reason);
                session.changed(Kind::events);
            }
        });
}

void EdsCalendarSession::onlineChanged(GObject* client, GParamSpec*, gpointer data) {
    // Only compared, never used, as the source above.
    static_cast<EdsCalendarSession*>(data)->onOwnContext([client](EdsCalendarSession& session) {
        for (auto& [id, calendar] : session.calendars_) {
            if (static_cast<gpointer>(calendar.client.get()) != client || !calendar.serverSync()) continue;
            const bool online = eds().e_client_is_online(edsClient(calendar.client.get())) != FALSE;
            session.takeSyncStep(id, calendar, calendar.serverSync()->onlineChanged(online));
            session.changed(Kind::events);
        }
    });
}

void EdsCalendarSession::dropClient(EdsFollowedList& list) {
    if (!list.client) return;
    gio().disconnectAll(list.client.get(), this);
    letGo(list.client);
    list.serviceOwner.reset();
}

template <typename Matches>
std::optional<EdsCalendarSession::FollowedLists::iterator> EdsCalendarSession::listWhere(const Matches& matches) {
    for (FollowedLists* held : {&calendars_, &taskLists_}) {
        const auto found =
            std::find_if(held->begin(), held->end(), [&](const auto& entry) { return matches(entry.second); });
        if (found != held->end()) return found;
    }
    return std::nullopt;
}

// The factory's clients and views live in its backends, which end with it: a request that failed after the
// factory left (the library then may say only that the factory's name has no owner) ended with it.
void EdsCalendarSession::requestFailed(const Pending& pending, EdsFollowedList& list, EdsReadFailure failure) {
    if (pending.factoryDepartures != factoryDepartures_) {
        failure.reason = keepsStoppingReason;
        failure.serviceLeft = true;
    }
    dropBrokenClient(pending.id, list, std::move(failure));
}

// A client asked for and not yet answered is of the connection that ended: its answer is let go of.
EdsCalendarConnection::Retry EdsCalendarSession::endConnection(EdsFollowedList& list, std::string reason, bool ended) {
    stopFollowingServerSync(list);
    closeView(list);
    dropClient(list);
    return list.connection.end(std::move(reason), ended);
}

// Each end and failure is one line of the log, with the pause after it and what the store said; an end that
// follows another without a recovery between says how many in a row.
void EdsCalendarSession::dropBrokenClient(const std::string& id, EdsFollowedList& list, EdsReadFailure failure) {
    const Kind kind = list.kind();
    const bool ended = failure.serviceLeft;
    const EdsCalendarConnection::Retry retry = endConnection(list, failure.reason, ended);
    const bool again = ended && retry.endsInARow > 1;
    if (ended && !again && failure.reason == keepsStoppingReason) failure.reason = stoppedReason;
    AppLogger::sources().notice(
        QStringLiteral("calendar store: %1 %2 %3 (%4)%5; connecting it again in %6 s")
            .arg(kind == Kind::events ? QStringLiteral("calendar") : QStringLiteral("task list"),
                 AppLogger::privateValue(QString::fromStdString(id)),
                 ended ? QStringLiteral("ended") : QStringLiteral("failed"), loggedReason(failure),
                 again ? QStringLiteral(", %1 in a row").arg(retry.endsInARow) : QString())
            .arg(retry.pauseMs / 1000));
    // A pause that passes while the registry is away is over: the registry's return connects it.
    list.connection.waitOut(context_, retry.pauseMs, [this, kind, id] {
        FollowedLists& held = followedLists(kind);
        const auto found = held.find(id);
        if (found != held.end() && found->second.source &&
            found->second.connection.stage() == EdsCalendarConnection::Stage::waiting) {
            connectList(id, found->second);
            changed(kind);
        }
    });
    changed(kind);
}

// The backend went away: what its list held goes until it is connected again.
void EdsCalendarSession::backendDied(gpointer data, ECalClient* client) {
    // Only compared, never used: a client the session still holds cannot be another one at the same address.
    static_cast<EdsCalendarSession*>(data)->onOwnContext([client](EdsCalendarSession& session) {
        const auto dead =
            session.listWhere([client](const EdsFollowedList& held) { return held.client.get() == client; });
        if (!dead) return;
        session.dropBrokenClient((*dead)->first, (*dead)->second, {.reason = keepsStoppingReason, .serviceLeft = true});
    });
}

void EdsCalendarSession::clientReady(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    GObjectPointer<EClient> client{eds().e_cal_client_connect_finish(result, &error)};
    const bool cancelled = g_error_matches(error, gio().g_io_error_quark(), G_IO_ERROR_CANCELLED);
    EdsReadFailure failure = client ? EdsReadFailure() : readFailure(error, pending->path(nullptr));
    g_clear_error(&error);
    EdsCalendarSession* const session = pending->session.get();
    if (!session || cancelled) return;
    FollowedLists& held = session->followedLists(pending->kind);
    const auto found = held.find(pending->id);
    if (found == held.end() || !found->second.connection.awaitsClient(pending->request)) {
        session->letGo(client);
        return;
    }
    EdsFollowedList& list = found->second;
    if (!client) return session->requestFailed(*pending, list, std::move(failure));
    list.connection.clientHeld();
    list.client.reset(edsCalClient(client.release()));
    list.serviceOwner = edsProxyOwner(edsClientProxy(list.client.get()));
    gio().connect(list.client.get(), "notify::readonly", G_CALLBACK(registryChanged), session, G_CONNECT_SWAPPED);
    gio().connect(list.client.get(), "backend-died", G_CALLBACK(backendDied), session, G_CONNECT_SWAPPED);
    if (list.serverSync()) {
        gio().connect(list.client.get(), "notify::online", G_CALLBACK(onlineChanged), session);
    }
    session->openView(pending->kind, pending->id);
    session->changed(pending->kind);
}

void EdsCalendarSession::followEvents(WallInstant start, WallInstant end, WallInstant from) {
    window_ = {start, end};
    from_ = from;
    // Each view opened may run other callbacks of this thread that change the calendars: go by their ids.
    std::vector<std::string> ids;
    ids.reserve(calendars_.size());
    for (const auto& [id, calendar] : calendars_) {
        ids.push_back(id);
    }
    for (const std::string& id : ids) {
        openView(Kind::events, id);
    }
    changed(Kind::events);
}

void EdsCalendarSession::readFrom(WallInstant from) {
    if (!(from_ < from)) return;
    from_ = from;
    // Each view opened anew may run other callbacks of this thread that change the calendars: go by their ids.
    std::vector<std::string> ids;
    for (auto& [id, calendar] : calendars_) {
        auto* const events = calendar.events();
        if (!events || !calendar.view) continue;
        events->occurrences.readFrom(eventWindow(id, calendar));
        ids.push_back(id);
    }
    for (const std::string& id : ids) {
        if (const auto found = calendars_.find(id); found != calendars_.end()) readAgainIfLeftOut(id, found->second);
    }
    eventLists_.changedAll();
    changed(Kind::events);
}

// Its occurrences left out for the bound may now be among the first: only the store holds their objects.
// Those it holds are handed on meanwhile as far as they are known to be all, and its view goes on. The store
// is asked for one span at a time: it works out each series up to the end of the range it is asked for, and
// takes no write to the calendar meanwhile.
void EdsCalendarSession::readAgainIfLeftOut(const std::string& id, EdsFollowedList& calendar) {
    auto* const events = calendar.events();
    if (!events || !calendar.viewComplete() || !events->occurrences.leftOutMayReturn()) return;
    const EdsCalendarOccurrences::LeftOutSpan span = events->occurrences.readLeftOut(eventWindow(id, calendar));
    const std::string query = span.zoneless ? edsEventQuery(span.from, span.until)
                                            : edsZonedEventQuery(span.from, span.until);
    const std::uint64_t request = ++requests_;
    calendar.connection.leftOutAsked(request);
    eds().e_cal_client_get_object_list(
        calendar.client.get(), query.c_str(), cancellable_.get(), leftOutAnswered,
        new Pending{lifetime_.weak(), Kind::events, id, request, factoryDepartures_, calendar.serviceOwner});
}

// An answer for a view closed since, or overtaken by a later request, is dropped. A request that met the
// service's end ends the calendar's connection, as its backend's death does, whichever of them is heard
// first; when the store refused it, the calendar is read again whole.
void EdsCalendarSession::leftOutAnswered(GObject* client, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GSList* answered = nullptr;
    GError* error = nullptr;
    const bool read = eds().e_cal_client_get_object_list_finish(edsCalClient(client), result, &answered, &error) !=
                      FALSE;
    const bool cancelled = g_error_matches(error, gio().g_io_error_quark(), G_IO_ERROR_CANCELLED);
    std::optional<EdsReadFailure> failure;
    if (!read) failure = readFailure(error, pending->path(client));
    g_clear_error(&error);
    std::vector<GObjectPointer<ICalComponent>> objects;
    for (GSList* item = answered; item != nullptr; item = item->next) {
        objects.emplace_back(static_cast<ICalComponent*>(item->data));
    }
    g_slist_free(answered);
    EdsCalendarSession* const session = pending->session.get();
    if (!session || cancelled) return;
    const auto found = session->calendars_.find(pending->id);
    if (found == session->calendars_.end() || !found->second.connection.awaitsLeftOut(pending->request)) return;
    EdsFollowedList& calendar = found->second;
    auto* const events = calendar.events();
    if (!events) return;
    calendar.connection.leftOutAnswered();
    if (failure && (failure->serviceLeft || pending->factoryDepartures != session->factoryDepartures_)) {
        session->requestFailed(*pending, calendar, std::move(*failure));
        return;
    }
    if (failure) {
        AppLogger::sources().notice(
            QStringLiteral("calendar store: what calendar %1 left out could not be read again (%2); reading the "
                           "calendar again whole")
                .arg(AppLogger::privateValue(QString::fromStdString(pending->id)), loggedReason(*failure)));
        session->openView(Kind::events, pending->id);
    } else {
        events->occurrences.leftOutRead(std::move(objects), session->eventWindow(pending->id, calendar));
        session->readAgainIfLeftOut(pending->id, calendar);
    }
    session->eventLists_.changed(pending->id);
    session->changed(Kind::events);
}

EdsEventWindow EdsCalendarSession::eventWindow(const std::string& id, const EdsFollowedList& calendar) const {
    return {.start = window_->first,
            .end = window_->second,
            .from = std::max(window_->first, from_),
            .client = calendar.client.get(),
            .localZone = zone_,
            .calendarID = id};
}

void EdsCalendarSession::followTasks() {
    if (tasksFollowed_) return;
    tasksFollowed_ = true;
    if (registry_) followSources(Kind::tasks);
    changed(Kind::tasks);
}

void EdsCalendarSession::openView(Kind kind, const std::string& id) {
    FollowedLists& held = followedLists(kind);
    if (const auto found = held.find(id); found != held.end()) {
        closeView(found->second);
    }
    const auto found = held.find(id);
    if (found == held.end()) return;
    EdsFollowedList& list = found->second;
    if (!list.client) return;
    std::string query = edsAllTasksQuery;
    if (list.events()) {
        if (!window_) return;
        query = edsEventQuery(window_->first, window_->second);
    }
    const std::uint64_t request = ++requests_;
    list.connection.openView(request);
    eds().e_cal_client_get_view(
        list.client.get(), query.c_str(), cancellable_.get(), viewReady,
        new Pending{lifetime_.weak(), kind, id, request, factoryDepartures_, list.serviceOwner});
}

// The view ends on the store's side when it is released.
void EdsCalendarSession::closeView(EdsFollowedList& list) {
    list.connection.viewClosed();
    if (list.view) {
        gio().disconnectAll(list.view.get(), this);
        letGo(list.view);
    }
    list.forgetViewed();
}

void EdsCalendarSession::viewReady(GObject* client, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    ECalClientView* made = nullptr;
    GError* error = nullptr;
    eds().e_cal_client_get_view_finish(edsCalClient(client), result, &made, &error);
    const bool cancelled = g_error_matches(error, gio().g_io_error_quark(), G_IO_ERROR_CANCELLED);
    EdsReadFailure failure = made ? EdsReadFailure() : readFailure(error, pending->path(client));
    g_clear_error(&error);
    GObjectPointer<ECalClientView> view{made};
    EdsCalendarSession* const session = pending->session.get();
    if (!session || cancelled) return;
    FollowedLists& held = session->followedLists(pending->kind);
    const auto found = held.find(pending->id);
    if (found == held.end() || !found->second.connection.awaitsView(pending->request)) {
        session->letGo(view);
        return;
    }
    EdsFollowedList& list = found->second;
    if (!view) {
        session->requestFailed(*pending, list, std::move(failure));
        return;
    }
    EdsCalendarSession* self = session;
    gio().connect(view.get(), "objects-added", G_CALLBACK(objectsChanged), self);
    gio().connect(view.get(), "objects-modified", G_CALLBACK(objectsChanged), self);
    gio().connect(view.get(), "objects-removed", G_CALLBACK(objectsRemoved), self);
    gio().connect(view.get(), "complete", G_CALLBACK(viewComplete), self);
    if (list.serverSync()) gio().connect(view.get(), "progress", G_CALLBACK(viewProgress), self);
    list.view = std::move(view);
    eds().e_cal_client_view_start(list.view.get(), nullptr);
}

void EdsCalendarSession::changeThroughView(ECalClientView* view, gpointer data, ViewChange change) {
    // The view is held until the change is applied, so that no later view can take its address meanwhile.
    auto held = std::shared_ptr<ECalClientView>(retained(view).release(), GObjectRelease());
    static_cast<EdsCalendarSession*>(data)->onOwnContext(
        [held = std::move(held), change = std::move(change)](EdsCalendarSession& session) {
            const auto found =
                session.listWhere([&](const EdsFollowedList& list) { return list.view.get() == held.get(); });
            if (!found) return;
            auto& [id, list] = **found;
            change(session, id, list);
            if (list.events()) session.eventLists_.changed(id);
            session.changed(list.kind());
        });
}

void EdsCalendarSession::objectsChanged(ECalClientView* view, const GSList* objects, gpointer data) {
    // The list lives only while the signal is emitted: the components are copied first.
    auto copies = std::make_shared<std::vector<GObjectPointer<ICalComponent>>>();
    for (const GSList* item = objects; item != nullptr; item = item->next) {
        copies->emplace_back(eds().i_cal_component_clone(static_cast<ICalComponent*>(item->data)));
    }
    changeThroughView(view, data, [copies](EdsCalendarSession& session, const std::string& id, EdsFollowedList& list) {
        if (auto* const events = list.events()) {
            events->occurrences.change(std::move(*copies), session.eventWindow(id, list));
            session.readAgainIfLeftOut(id, list);
        }
        auto* const taskList = list.tasks();
        if (!taskList) return;
        auto& components = taskList->components;
        for (GObjectPointer<ICalComponent>& component : *copies) {
            const char* uid = eds().i_cal_component_get_uid(component.get());
            // An identifier longer than any text the program keeps is refused with its object.
            if (uid == nullptr || std::strlen(uid) > OutsideText::maximumLength) continue;
            std::pair<std::string, std::string> key{uid, objectRecurrenceKey(component.get())};
            if (components.size() >= maximumObjects && !components.contains(key)) continue;
            components[std::move(key)] = std::move(component);
        }
    });
}

void EdsCalendarSession::objectsRemoved(ECalClientView* view, const GSList* ids, gpointer data) {
    // Each removed object by identifier, with the changed occurrence it names (empty for the whole object).
    std::vector<std::pair<std::string, std::string>> removed;
    for (const GSList* item = ids; item != nullptr; item = item->next) {
        auto* id = static_cast<ECalComponentId*>(item->data);
        removed.emplace_back(edsText(eds().e_cal_component_id_get_uid(id)),
                             edsText(eds().e_cal_component_id_get_rid(id)));
    }
    changeThroughView(
        view, data,
        [removed = std::move(removed)](EdsCalendarSession& session, const std::string& id, EdsFollowedList& list) {
            if (auto* const events = list.events()) {
                events->occurrences.remove(removed);
                session.readAgainIfLeftOut(id, list);
            }
            auto* const taskList = list.tasks();
            if (!taskList) return;
            for (const auto& [uid, recurrence] : removed) {
                // Without a changed occurrence named the whole object goes.
                std::erase_if(taskList->components, [&](const auto& entry) {
                    return entry.first.first == uid && (recurrence.empty() || entry.first.second == recurrence);
                });
            }
        });
}

// A view that ends in an error has not given all it held.
void EdsCalendarSession::viewComplete(ECalClientView* view, const GError* error, gpointer data) {
    // The error lives only while the signal is emitted: a copy of it is judged with the calendar's client.
    std::shared_ptr<GError> failed = error != nullptr ? std::shared_ptr<GError>(g_error_copy(error), GErrorRelease())
                                                      : nullptr;
    changeThroughView(
        view, data,
        [failed = std::move(failed)](EdsCalendarSession& session, const std::string& id, EdsFollowedList& list) {
            if (failed) {
                session.dropBrokenClient(
                    id, list,
                    readFailure(failed.get(), edsPathThrough(edsClientProxy(list.client.get()), list.serviceOwner)));
                return;
            }
            list.connection.viewRead();
            session.readAgainIfLeftOut(id, list);
            if (!list.serverSync() || !list.viewComplete()) return;
            const bool online = eds().e_client_is_online(edsClient(list.client.get())) != FALSE;
            session.takeSyncStep(id, list, list.serverSync()->viewComplete(online));
        });
}

// The store reports a sync's end to a view as its progress without a message.
void EdsCalendarSession::viewProgress(ECalClientView* view, guint, const gchar* message, gpointer data) {
    if (message != nullptr && *message != '\0') return;
    changeThroughView(view, data, [](EdsCalendarSession& session, const std::string& id, EdsFollowedList& calendar) {
        if (EdsServerSync* sync = calendar.serverSync()) session.takeSyncStep(id, calendar, sync->syncEnded());
    });
}

bool EdsCalendarSession::calendarsReading() const {
    return std::any_of(calendars_.begin(), calendars_.end(), [](const auto& entry) { return entry.second.reading(); });
}

void EdsCalendarSession::changed(Kind kind) {
    (kind == Kind::events ? calendarsChanged_ : taskListsChanged_) = true;
    if (publishing_) return;
    const gint64 sincePublished = g_get_monotonic_time() - calendarsPublished_;
    if (calendarsChanged_ && calendarsReading() && sincePublished < readingPublishPauseUs) {
        publishing_ = g_timeout_source_new(static_cast<guint>((readingPublishPauseUs - sincePublished) / 1000 + 1));
    } else {
        publishing_ = g_idle_source_new();
    }
    g_source_set_priority(publishing_, G_PRIORITY_DEFAULT);
    g_source_set_callback(publishing_, publishChanged, this, nullptr);
    g_source_attach(publishing_, context_);
}

void EdsCalendarSession::changedBoth() {
    changed(Kind::events);
    changed(Kind::tasks);
}

// Destroyed with the session, so that it never runs after it.
gboolean EdsCalendarSession::publishChanged(gpointer data) {
    auto* session = static_cast<EdsCalendarSession*>(data);
    g_source_unref(std::exchange(session->publishing_, nullptr));
    if (std::exchange(session->calendarsChanged_, false)) {
        session->calendarsPublished_ = g_get_monotonic_time();
        session->publish_.calendars(session->calendarSnapshot());
    }
    if (std::exchange(session->taskListsChanged_, false)) session->publish_.taskLists(session->taskListSnapshot());
    return G_SOURCE_REMOVE;
}

EdsCalendarSnapshot EdsCalendarSession::calendarSnapshot() {
    EdsCalendarSnapshot snapshot{.availability = availability_, .window = window_, .reading = calendarsReading()};
    std::vector<EdsEventLists::Calendar> held;
    for (const auto& [id, calendar] : calendars_) {
        const auto* const events = calendar.events();
        if (!events) continue;
        std::optional<std::string> failure = calendar.connection.failure();
        // A copy that could not be brought up to date is shown as the server's last, unless it never held
        // anything: then the calendar could not be read.
        if (std::optional<std::string> offline = calendar.offline()) {
            if (edsCopyNeverFilled(calendar.client.get())) {
                failure = std::move(offline);
            } else {
                snapshot.offline.insert(id);
            }
        }
        if (failure) {
            snapshot.unread.emplace(id, failure);
        } else if (calendar.reading()) {
            snapshot.unread.emplace(id, std::nullopt);
        }
        snapshot.calendars.push_back(
            calendar.source ? edsDescribedCalendar(id, calendar.source.get(), registry_.get(), calendar.client.get())
                            : events->described.value_or(CalendarStoreCalendar{.id = id}));
        // A calendar that failed is read again whole before any of it is handed on.
        if (failure) continue;
        held.push_back({.id = id, .occurrences = &events->occurrences, .whole = !calendar.reading()});
        if (const std::optional<WallInstant> cut = events->occurrences.nextCut()) {
            if (!snapshot.readAgainAt || *cut < *snapshot.readAgainAt) snapshot.readAgainAt = cut;
        }
    }
    snapshot.events = eventLists_.lists(held, window_);
    // Together the calendars may hold more than the bound: the occurrences cut are read again from the
    // latest start kept, as those of a calendar over its bound are.
    if (const std::optional<WallInstant> cut = eventLists_.latestKept()) {
        if (!snapshot.readAgainAt || *cut < *snapshot.readAgainAt) snapshot.readAgainAt = cut;
    }
    std::stable_sort(snapshot.calendars.begin(), snapshot.calendars.end(),
                     [](const CalendarStoreCalendar& a, const CalendarStoreCalendar& b) { return a.title < b.title; });
    snapshot.defaultCalendarID = defaultCalendarID();
    return snapshot;
}

std::optional<std::string> EdsCalendarSession::defaultCalendarID() const {
    if (!registry_) return leftDefaultCalendarID_;
    const GObjectPointer<ESource> chosen{eds().e_source_registry_ref_default_calendar(registry_.get())};
    if (!chosen) return std::nullopt;
    return edsText(eds().e_source_get_uid(chosen.get()));
}

EdsTaskListSnapshot EdsCalendarSession::taskListSnapshot() const {
    EdsTaskListSnapshot snapshot{.availability = availability_, .reading = !tasksFollowed_};
    std::vector<TaskListEntry> tasks;
    bool anyRead = taskLists_.empty();
    for (const auto& [id, list] : taskLists_) {
        const auto* const taskList = list.tasks();
        if (!taskList) continue;
        snapshot.reading = snapshot.reading || list.reading();
        anyRead = anyRead || list.client;
        const std::string listName = OutsideText::bounded(edsText(eds().e_source_get_display_name(list.source.get())));
        for (const auto& [key, task] : taskList->components) {
            if (tasks.size() == EdsTaskListSnapshot::maximumTasks) break;
            tasks.push_back(taskListEntry(task.get(), listName));
        }
    }
    if (anyRead) snapshot.tasks = std::move(tasks);
    return snapshot;
}

}  // namespace nimbrel
