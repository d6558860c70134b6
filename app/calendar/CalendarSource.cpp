#include "app/calendar/CalendarSource.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarGlancePolicy.h"
#include "app/calendar/CalendarProjectedList.h"

namespace nimbrel {
namespace {

constexpr Duration calendarPeekDuration = Duration::seconds(6);
constexpr Duration calendarStaleAfter = Duration::seconds(180);
constexpr double secondsPerHour = 3600;

Duration secondsDuration(double seconds) {
    return Duration::fromSeconds(seconds).value_or(Duration::seconds(0));
}

// The first of `ids` by its title, and how many more there are ("Work", "Work and 2 more").
std::string namedCalendars(const std::vector<std::string>& ids, const std::vector<CalendarStoreCalendar>& calendars) {
    const auto first = std::find_if(calendars.begin(), calendars.end(), [&](const CalendarStoreCalendar& candidate) {
        return candidate.id == ids.front();
    });
    std::string named = first != calendars.end() ? first->title : "A calendar";
    if (ids.size() > 1) named += " and " + std::to_string(ids.size() - 1) + " more";
    return named;
}

// The calendars still loading; none while there are none.
std::optional<std::string> loadingLine(const CalendarReadLedger::Day& day,
                                       const std::vector<CalendarStoreCalendar>& calendars) {
    if (day.loading.empty()) return std::nullopt;
    return namedCalendars(day.loading, calendars);
}

// The calendars that stand with an offline read; none while there are none.
std::optional<std::string> offlineLine(const CalendarReadLedger::Day& day,
                                       const std::vector<CalendarStoreCalendar>& calendars) {
    if (day.offline.empty()) return std::nullopt;
    return namedCalendars(day.offline, calendars);
}

// The calendars that could not be read, and why the first could not ("Work and 2 more: the calendar
// service could not be started"); none while there are none.
std::optional<std::string> failureLine(const CalendarReadLedger::Day& day,
                                       const std::vector<CalendarStoreCalendar>& calendars) {
    if (day.failed.empty()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& [id, reason] : day.failed)
        ids.push_back(id);
    return namedCalendars(ids, calendars) + ": " + day.failed.front().second;
}

// How far the store has read each of `included`. A calendar read again after it failed is being read.
std::vector<CalendarReadLedger::CalendarRead> calendarReads(const CalendarStoreClient& store,
                                                            const std::vector<std::string>& included) {
    std::vector<CalendarReadLedger::CalendarRead> reads;
    reads.reserve(included.size());
    for (const std::string& id : included) {
        const CalendarStoreClient::EventsRead read = store.eventsRead({id});
        reads.push_back({.id = id, .reading = read.reading, .offline = !read.offline.empty()});
        if (!read.reading && !read.failures.empty()) reads.back().failure = read.failures.front().second;
    }
    return reads;
}

// The projected lists of earlier readings, found by the list they project: a store may answer as many
// lists as occurrences (the simulated one's runs of one calendar).
class EarlierProjections {
public:
    explicit EarlierProjections(std::initializer_list<const CalendarDayReading*> readings) {
        for (const CalendarDayReading* reading : readings) {
            if (reading == nullptr) continue;
            for (const std::shared_ptr<CalendarProjectedList>& projected : reading->lists())
                byMaking_.emplace(projected->events().making(), projected);
        }
    }

    // The list with its projections: an earlier reading's when one has it with the same calendar.
    std::shared_ptr<CalendarProjectedList> of(CalendarEventList list,
                                              const std::vector<CalendarStoreCalendar>& calendars) const {
        const auto listed =
            std::find_if(calendars.begin(), calendars.end(),
                         [&](const CalendarStoreCalendar& calendar) { return calendar.id == list.calendarID(); });
        std::optional<CalendarStoreCalendar> calendar;
        if (listed != calendars.end()) calendar = *listed;
        const auto [first, last] = byMaking_.equal_range(list.making());
        for (auto earlier = first; earlier != last; ++earlier) {
            if (earlier->second->projects(list, calendar)) return earlier->second;
        }
        return std::make_shared<CalendarProjectedList>(std::move(list), std::move(calendar));
    }

private:
    std::unordered_multimap<const void*, std::shared_ptr<CalendarProjectedList>> byMaking_;
};

}  // namespace

std::shared_ptr<CalendarSource> CalendarSource::create(TimeSource& timeSource, const WallClock& wallClock,
                                                       Executor& mainExecutor, Clients clients,
                                                       CalendarProvider calendarProvider,
                                                       std::function<void()> hourlyChimePlayer,
                                                       std::function<void()> eventSoundPlayer) {
    return std::make_shared<CalendarSource>(Passkey(), timeSource, wallClock, mainExecutor, std::move(clients),
                                            std::move(calendarProvider), std::move(hourlyChimePlayer),
                                            std::move(eventSoundPlayer));
}

CalendarSource::CalendarSource(Passkey, TimeSource& timeSource, const WallClock& wallClock, Executor& mainExecutor,
                               Clients clients, CalendarProvider calendarProvider,
                               std::function<void()> hourlyChimePlayer, std::function<void()> eventSoundPlayer)
    : timeSource_(timeSource),
      wallClock_(wallClock),
      clients_(std::move(clients)),
      calendarProvider_(std::move(calendarProvider)),
      cues_(timeSource, wallClock, {.wake = clients_.wake, .clock = clients_.clock, .sounds = clients_.sounds},
            calendarProvider_, std::move(hourlyChimePlayer), std::move(eventSoundPlayer)),
      hub_(std::make_shared<CalendarHub>()),
      stream_(mainExecutor, streamCapacity),
      mainExecutor_(mainExecutor) {}

CalendarSource::~CalendarSource() = default;

struct CalendarSource::Reading {
    Date now;
    // The included calendars still loading, those that could not be opened or read, with why, and those
    // shown from the store's last copy of their server's.
    std::optional<std::string> loading;
    std::optional<std::string> failure;
    std::optional<std::string> offline;
    std::unique_ptr<icu::Calendar> calendar;
    CalendarDayReading day;
    // The store went away while it was read: it is published as the day read last, under the denied
    // state, with nothing said of its calendars' reading and no plans made from it.
    bool storeAway = false;
    // Once published: the schedule items of the occurrences it plans from.
    std::vector<CalendarScheduleItem> items{};

    void storeWentAway() {
        storeAway = true;
        loading.reset();
        failure.reset();
        offline.reset();
    }
};

// --- The source contract --------------------------------------------------------------------------------

std::shared_ptr<SourceEventStream::Stream> CalendarSource::events() {
    affinity_.check();
    return stream_.open();
}

SourceCapabilities CalendarSource::capabilities() const {
    affinity_.check();
    SourceCapabilities capabilities{.sourceID = id(), .state = CapabilityState::disabled, .detail = std::nullopt};
    if (!enabled_) return capabilities;
    if (const std::optional<std::string> unavailable = clients_.store->unavailableDetail()) {
        capabilities.state = CapabilityState::failed;
        capabilities.detail = unavailable;
        return capabilities;
    }
    switch (clients_.store->access()) {
    case CalendarStoreClient::Access::authorized:
        capabilities.state = CapabilityState::active;
        break;
    case CalendarStoreClient::Access::starting:
        capabilities.state = CapabilityState::active;
        capabilities.detail = "the calendar store is starting";
        break;
    case CalendarStoreClient::Access::notDetermined:
        capabilities.state = CapabilityState::needsPermission;
        capabilities.detail = "not requested yet";
        break;
    case CalendarStoreClient::Access::denied:
        capabilities.state = CapabilityState::needsPermission;
        capabilities.detail = "access denied";
        break;
    }
    return capabilities;
}

void CalendarSource::start() {
    affinity_.check();
    if (enabled_) return;
    enabled_ = true;
    hub_->setEnabled(true);
    hub_->setSourceState(CalendarHub::SourceState::loading);
    observeForReload();
    clients_.store->open();
    reload();
}

void CalendarSource::stop() noexcept {
    affinity_.check();
    enabled_ = false;
    reading_.reset();
    published_.reset();
    hub_->setEnabled(false);
    peekTask_.cancel();
    maintenanceTask_.cancel();
    observers_.clear();
    stream_.close();
    hub_->setNext(std::nullopt);
    hub_->setUpcoming({});
    hub_->setCalendarDescriptors({});
    hub_->setMutationState(CalendarMutationState::idle());
    hub_->setReadFailure(std::nullopt);
    hub_->setLoadingCalendars(std::nullopt);
    hub_->setSourceState(CalendarHub::SourceState::disabled);
    ledger_.clear();
    announcedOccurrenceKeys_.clear();
}

std::function<void()> CalendarSource::reloader() {
    return [source = lifetime_.weak()] {
        if (CalendarSource* alive = source.get()) alive->reload();
    };
}

void CalendarSource::observeForReload() {
    observers_.push_back(clients_.store->observeChanges(reloader()));
    observers_.push_back(clients_.clock->observeTimeZoneChanges(reloader()));
    observers_.push_back(clients_.wake->observeWakes(reloader()));
}

void CalendarSource::publishDisabled() {
    published_.reset();
    hub_->setEnabled(false);
    hub_->setNext(std::nullopt);
    hub_->setUpcoming({});
    hub_->setCalendarDescriptors({});
    hub_->setReadFailure(std::nullopt);
    hub_->setLoadingCalendars(std::nullopt);
    hub_->setSourceState(CalendarHub::SourceState::disabled);
}

void CalendarSource::requestAccess(std::function<void(bool)> answer) {
    affinity_.check();
    if (enabled_ && hub_->sourceState().value() != CalendarHub::SourceState::loading) {
        hub_->setSourceState(CalendarHub::SourceState::loading);
    }
    clients_.store->requestAccess([source = lifetime_.weak(), answer = std::move(answer)](bool granted) {
        if (CalendarSource* alive = source.get()) {
            if (alive->enabled_) {
                alive->reload();
            } else {
                alive->publishDisabled();
            }
        }
        if (answer) answer(granted);
    });
}

void CalendarSource::updateSettings(double lookaheadHours, int leadMinutes, std::set<std::string> excludedCalendarIDs) {
    affinity_.check();
    const bool unchanged = lookaheadHours == lookaheadHours_ && leadMinutes == leadMinutes_ &&
                           excludedCalendarIDs == excludedCalendarIDs_;
    lookaheadHours_ = lookaheadHours;
    leadMinutes_ = leadMinutes;
    excludedCalendarIDs_ = std::move(excludedCalendarIDs);
    if (enabled_ && !unchanged) reload();
}

// --- Reading the store ----------------------------------------------------------------------------------

void CalendarSource::clearProjections(bool clearCalendarDescriptors) {
    ledger_.clear();
    published_.reset();
    hub_->setNext(std::nullopt);
    hub_->setUpcoming({});
    clearReadingState(clearCalendarDescriptors);
}

void CalendarSource::clearReadingState(bool clearCalendarDescriptors) {
    hub_->setReadFailure(std::nullopt);
    hub_->setLoadingCalendars(std::nullopt);
    hub_->setOfflineCalendars(std::nullopt);
    if (clearCalendarDescriptors) hub_->setCalendarDescriptors({});
    peekTask_.cancel();
    maintenanceTask_.cancel();
}

void CalendarSource::reload() {
    affinity_.check();
    if (!enabled_) return;
    // Its projections serve the reading begun now (or, with the store away, it goes on).
    std::unique_ptr<Reading> overtaken = std::move(reading_);
    CalendarStoreClient& store = *clients_.store;
    switch (store.access()) {
    case CalendarStoreClient::Access::authorized:
        break;
    case CalendarStoreClient::Access::starting:
        // No refusal: the day is read once the store answers.
        hub_->setSourceState(CalendarHub::SourceState::loading);
        clearProjections(true);
        return;
    case CalendarStoreClient::Access::notDetermined:
        hub_->setSourceState(CalendarHub::SourceState::needsPermission);
        clearProjections(true);
        return;
    case CalendarStoreClient::Access::denied:
        hub_->setSourceState(CalendarHub::SourceState::denied);
        // A store that went away (it says why) leaves the day it read last on show, which stands in for its
        // calendars once it is back, as through a restart of its backends: a reading under way goes on and
        // is published so. A refusal takes the day away.
        if (!store.unavailableDetail()) {
            clearProjections(true);
            return;
        }
        clearReadingState(true);
        if (overtaken) {
            overtaken->storeWentAway();
            reading_ = std::move(overtaken);
        }
        return;
    }
    const Date now = CalendarDate::fromWallInstant(wallClock_.now());

    const std::vector<CalendarStoreCalendar> calendars = store.calendars();
    hub_->setCalendarDescriptors(
        CalendarEventProjection::loadCalendarDescriptors(true, calendars, store.defaultCalendarID()));
    std::vector<std::string> included;
    for (const CalendarStoreCalendar& candidate : calendars) {
        if (!excludedCalendarIDs_.contains(candidate.id)) included.push_back(candidate.id);
    }
    if (included.empty()) {
        hub_->setSourceState(CalendarHub::SourceState::empty);
        clearProjections(false);
        return;
    }

    // Made only when there are calendars to read: making one loads the locale's calendar and time zone
    // data, which a store without calendars never needs.
    std::unique_ptr<icu::Calendar> calendar = calendarProvider_();
    const CalendarSchedulingPolicy::DateInterval planning =
        CalendarSchedulingPolicy::planningInterval(now, calendar.get());
    // The store answers how far it read the days once it follows them.
    std::vector<CalendarEventList> followed = store.followEvents(planning.start, planning.end, now, included);
    CalendarReadLedger::Day day = ledger_.read(planning, calendarReads(store, included), std::move(followed));
    const CalendarDayReading* const before = overtaken ? &overtaken->day : published_ ? &published_->day : nullptr;
    const EarlierProjections earlier({before, published_ ? &published_->day : nullptr});
    CalendarDayReading::Lists lists;
    for (CalendarEventList& list : day.lists)
        lists.push_back(earlier.of(std::move(list), calendars));
    const Date endOfToday = CalendarGlancePolicy::dayEnd(now, calendar.get());
    reading_ = std::make_unique<Reading>(Reading{
        .now = now,
        .loading = loadingLine(day, calendars),
        .failure = failureLine(day, calendars),
        .offline = offlineLine(day, calendars),
        .calendar = std::move(calendar),
        .day = CalendarDayReading(std::move(lists), now, endOfToday, before),
    });
    ++readingGeneration_;
    readSlice();
}

// A slice of the reading under way, and the next in a later turn, or the reading published.
void CalendarSource::readSlice() {
    if (!reading_->day.readSlice(readingSlice)) {
        mainExecutor_.post([source = lifetime_.weak(), generation = readingGeneration_] {
            CalendarSource* const alive = source.get();
            if (alive && alive->reading_ && alive->readingGeneration_ == generation) alive->readSlice();
        });
        return;
    }
    publishReading();
}

void CalendarSource::publishReading() {
    std::unique_ptr<Reading> reading = std::move(reading_);
    const CalendarDayReading& day = reading->day;
    using State = CalendarHub::SourceState;
    const State state = reading->storeAway     ? State::denied
                        : reading->failure     ? State::unreadable
                        : !day.shown().empty() ? State::active
                        : reading->loading     ? State::loading
                                               : State::empty;
    // The hub never pairs a state with events it does not describe: a state that says a calendar is missing
    // comes before the events go, one that says they are read after the events it describes.
    hub_->setReadFailure(reading->failure);
    hub_->setLoadingCalendars(reading->loading);
    hub_->setOfflineCalendars(reading->offline);
    if (state == State::unreadable || state == State::loading) hub_->setSourceState(state);
    // What the hub shows is looked into only when other occurrences are shown than those it shows.
    if (!published_ || !day.showsAs(published_->day)) hub_->setUpcoming(day.upcoming());
    hub_->setSourceState(state);
    reading->items = published_ && day.plansAs(published_->day) ? std::move(published_->items) : day.scheduleItems();
    const std::vector<CalendarScheduleItem>& items = reading->items;

    std::set<std::string> stillActive;
    for (const CalendarScheduleItem& item : items) {
        if (announcedOccurrenceKeys_.contains(item.occurrenceKey)) stillActive.insert(item.occurrenceKey);
    }
    announcedOccurrenceKeys_ = std::move(stillActive);

    const double lookaheadSeconds = std::max(lookaheadHours_, 0.0) * secondsPerHour;
    const double horizon = reading->now.secondsSinceReferenceDate + lookaheadSeconds;
    const auto next = std::find_if(items.begin(), items.end(), [horizon](const CalendarScheduleItem& item) {
        return item.startDate.secondsSinceReferenceDate <= horizon;
    });
    hub_->setNext(next != items.end()
                      ? std::optional(day.projection(day.planned()[static_cast<std::size_t>(next - items.begin())]))
                      : std::nullopt);
    // A peek due at once announces, and reads the day again, within this call: the reading is published first.
    const Reading& published = *(published_ = std::move(reading));
    if (published.storeAway) return;
    scheduleMaintenance(published.items, published.now, lookaheadSeconds, published.calendar.get());
    scheduleNextPeek(published, lookaheadSeconds);
}

// --- Peeks and maintenance ------------------------------------------------------------------------------

// A calendar still being read may hold an event that starts before any the day holds, so while one is an
// event is announced only once it has begun: it is happening now, whatever that calendar holds.
void CalendarSource::scheduleNextPeek(const Reading& reading, double lookaheadSeconds) {
    peekTask_.cancel();
    const double leadSeconds = reading.loading ? 0 : std::max(leadMinutes_, 0) * 60.0;
    const std::vector<CalendarScheduleItem>& items = reading.items;
    const std::optional<CalendarSchedulingPolicy::PeekPlan> plan =
        CalendarSchedulingPolicy::nextPeek(items, announcedOccurrenceKeys_, reading.now, lookaheadSeconds, leadSeconds);
    if (!plan) return;
    const auto chosen = std::find_if(items.begin(), items.end(), [&](const CalendarScheduleItem& item) {
        return item.occurrenceKey == plan->occurrenceKey;
    });
    if (chosen == items.end()) return;
    CalendarContent content =
        reading.day.projection(reading.day.planned()[static_cast<std::size_t>(chosen - items.begin())]);
    scheduleAfter(peekTask_, plan->delay,
                  [content = std::move(content), occurrenceKey = plan->occurrenceKey](CalendarSource& source) {
                      if (source.enabled_) source.announce(content, occurrenceKey);
                  });
}

void CalendarSource::scheduleAfter(DelayedAction& task, double delaySeconds,
                                   std::function<void(CalendarSource&)> action) {
    task.schedule(timeSource_, secondsDuration(delaySeconds), lifetime_.weak(), std::move(action));
}

void CalendarSource::announce(const CalendarContent& content, const std::string& occurrenceKey) {
    announcedOccurrenceKeys_.insert(occurrenceKey);
    emitPeek(content);
    cues_.playEventCue();
    // The day read again plans the next peek, in a later turn: peeks due at once one after another never
    // nest one reading in another.
    mainExecutor_.post(reloader());
}

void CalendarSource::emitPeek(const CalendarContent& content) {
    std::vector<HUDActionDescriptor> actions;
    if (content.joinURLString) {
        actions.push_back({.id = std::string(joinActionID),
                           .kind = HUDActionKind::joinMeeting(*content.joinURLString),
                           .isPrimary = true});
    }
    stream_.yield(HUDEvent({
        .id = Uuid::random(),
        .sourceID = id(),
        .kind = HUDKind::calendar,
        .semanticKey = std::string(peekSemanticKey),
        .priority = HUDPriority::high,
        .content = content,
        .actions = std::move(actions),
        .createdAt = timeSource_.now(),
        .peekDuration = calendarPeekDuration,
        .staleAfter = calendarStaleAfter,
        .sensitivity = DataSensitivity::personalMetadata,
    }));
}

void CalendarSource::scheduleMaintenance(const std::vector<CalendarScheduleItem>& items, Date now,
                                         double lookaheadSeconds, const icu::Calendar* calendar) {
    maintenanceTask_.cancel();
    const CalendarSchedulingPolicy::MaintenancePlan plan =
        CalendarSchedulingPolicy::nextMaintenance(items, now, lookaheadSeconds, calendar);
    scheduleAfter(maintenanceTask_, plan.delay, [](CalendarSource& source) {
        if (source.enabled_) source.reload();
    });
}

// --- Creating events ------------------------------------------------------------------------------------

void CalendarSource::finishMutation(CalendarMutationError error, const std::function<void(CreationResult)>& answer) {
    hub_->setMutationState(CalendarMutationState::failed(error));
    if (answer) answer(error);
}

std::variant<CalendarStoreCalendar, CalendarMutationError> CalendarSource::writableCalendar(
    const std::optional<std::string>& requestedID) const {
    const std::vector<CalendarStoreCalendar> calendars = clients_.store->calendars();
    if (requestedID) {
        const auto found = std::find_if(calendars.begin(), calendars.end(),
                                        [&](const CalendarStoreCalendar& c) { return c.id == *requestedID; });
        if (found == calendars.end()) return CalendarMutationError::calendarUnavailable;
        if (!found->allowsContentModifications) return CalendarMutationError::calendarReadOnly;
        return *found;
    }
    if (const std::optional<std::string> defaultID = clients_.store->defaultCalendarID()) {
        const auto found = std::find_if(calendars.begin(), calendars.end(), [&](const CalendarStoreCalendar& c) {
            return c.id == *defaultID && c.allowsContentModifications;
        });
        if (found != calendars.end()) return *found;
    }
    const auto writable = std::find_if(calendars.begin(), calendars.end(),
                                       [](const CalendarStoreCalendar& c) { return c.allowsContentModifications; });
    if (writable == calendars.end()) return CalendarMutationError::noWritableCalendar;
    return *writable;
}

void CalendarSource::createEvent(const CalendarDraft& draft, std::function<void(CreationResult)> answer) {
    affinity_.check();
    hub_->setMutationState(CalendarMutationState::saving());
    if (clients_.store->access() != CalendarStoreClient::Access::authorized) {
        return finishMutation(CalendarMutationError::permissionRequired, answer);
    }
    const std::unique_ptr<icu::Calendar> calendar = calendarProvider_();
    const auto validated = draft.validated(calendar.get());
    if (const auto* error = std::get_if<CalendarMutationError>(&validated)) return finishMutation(*error, answer);
    const auto& valid = std::get<ValidatedCalendarDraft>(validated);
    const auto chosen = writableCalendar(valid.calendarID);
    if (const auto* error = std::get_if<CalendarMutationError>(&chosen)) return finishMutation(*error, answer);
    const auto& target = std::get<CalendarStoreCalendar>(chosen);
    clients_.store->save(
        valid, target.id,
        [source = lifetime_.weak(), target, answer = std::move(answer)](const CalendarStoreClient::SaveResult& saved) {
            if (CalendarSource* alive = source.get()) alive->finishSave(saved, target, answer);
        });
}

void CalendarSource::finishSave(const CalendarStoreClient::SaveResult& saved, const CalendarStoreCalendar& target,
                                const std::function<void(CreationResult)>& answer) {
    affinity_.check();
    const auto* record = std::get_if<CalendarStoreEvent>(&saved);
    if (record == nullptr) return finishMutation(CalendarMutationError::saveFailed, answer);
    CalendarContent created = CalendarEventProjection::projection(*record, {target});
    hub_->setMutationState(CalendarMutationState::succeeded());
    if (enabled_) {
        reload();
    } else {
        hub_->setCalendarDescriptors(CalendarEventProjection::loadCalendarDescriptors(
            clients_.store->access() == CalendarStoreClient::Access::authorized, clients_.store->calendars(),
            clients_.store->defaultCalendarID()));
    }
    if (answer) answer(std::move(created));
}

void CalendarSource::clearMutationState() {
    affinity_.check();
    hub_->setMutationState(CalendarMutationState::idle());
}

}  // namespace nimbrel
