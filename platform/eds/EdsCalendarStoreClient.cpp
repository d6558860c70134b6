/*
 * Serves the calendar source interface from the connection's last calendar snapshot. Reads copy
 * out of that snapshot at once; requests go the other way, as closures that `invoke` queues on the
 * session's thread and that show their effect only in a later snapshot. So `window_`, `toldZone_`
 * and `readAgainAsked_` remember what was last asked, and events are handed on only when the
 * snapshot's window matches `window_`. Until the session has started, `invoke` refuses the work
 * and the next `followEvents` asks again.
 */
#include "platform/eds/EdsCalendarStoreClient.h"

#include <algorithm>
#include <utility>

#include "platform/clock/ProgramTimeZone.h"
#include "platform/eds/EdsTime.h"

namespace nimbrel {

EdsCalendarStoreClient::EdsCalendarStoreClient(std::shared_ptr<EdsCalendarStoreConnection> connection)
    : connection_(std::move(connection)),
      registryAnswer_(connection_->observeCalendars([this] { answerAccessRequests(); })),
      offerAnswer_(connection_->observeOffer([this] { answerAccessRequests(); })) {}

// The store asks no permission: an opened store is starting until it answers, then readable while it runs;
// one not opened yet is readable, once asked for, while the bus offers it.
CalendarStoreClient::Access EdsCalendarStoreClient::access() const {
    // Denied can come before `open`: where the bus offers no store, the connection marks the
    // snapshot answered, with a detail.
    if (held().availability.answered) {
        return held().availability.unavailableDetail ? Access::denied : Access::authorized;
    }
    if (connection_->isOpen()) return Access::starting;
    return accessAsked_ && connection_->isOffered() == true ? Access::authorized : Access::notDetermined;
}

bool EdsCalendarStoreClient::accessSettled() const {
    return held().availability.answered || (!connection_->isOpen() && connection_->isOffered().has_value());
}

void EdsCalendarStoreClient::answerAccessRequests() {
    if (!accessSettled()) return;
    // Emptied before the first call, so that each request is answered once even when an answer
    // leads back here.
    for (auto& answer : std::exchange(accessAnswers_, {})) {
        answer(access() == Access::authorized);
    }
}

std::optional<std::string> EdsCalendarStoreClient::unavailableDetail() const {
    return held().availability.unavailableDetail;
}

void EdsCalendarStoreClient::open() {
    connection_->open();
}

// A request starts nothing of the store: a source that reads it opens the connection.
void EdsCalendarStoreClient::requestAccess(std::function<void(bool granted)> answer) {
    accessAsked_ = true;
    if (!accessSettled()) {
        accessAnswers_.push_back(std::move(answer));
        return;
    }
    // Posted though the result is known, so that the caller's answer does not run inside its own
    // request; the grant is the one of this moment.
    connection_->mainExecutor()->post(
        [answer = std::move(answer), granted = access() == Access::authorized] { answer(granted); });
}

std::vector<CalendarStoreCalendar> EdsCalendarStoreClient::calendars() const {
    return held().calendars;
}

std::optional<std::string> EdsCalendarStoreClient::defaultCalendarID() const {
    return held().defaultCalendarID;
}

void EdsCalendarStoreClient::followProgramZone() {
    std::string zone = programStoreTimeZone();
    if (toldZone_ == zone) return;
    if (connection_->invoke([zone](EdsCalendarSession& session) { session.useTimeZone(zone); })) {
        toldZone_ = std::move(zone);
        // The dates may be unchanged, yet all-day events lie elsewhere in the new zone: without
        // this, `followEvents` would find its window already asked for.
        window_.reset();
    }
}

std::vector<CalendarEventList> EdsCalendarStoreClient::followEvents(Date start, Date end, Date from,
                                                                    const std::vector<std::string>& calendarIDs) {
    const auto windowStart = WallInstant::fromSecondsSinceReferenceDate(start.secondsSinceReferenceDate);
    const auto windowEnd = WallInstant::fromSecondsSinceReferenceDate(end.secondsSinceReferenceDate);
    const auto counted = WallInstant::fromSecondsSinceReferenceDate(from.secondsSinceReferenceDate);
    followProgramZone();
    if (windowStart && windowEnd && counted) {
        if (window_ != std::pair{start, end}) {
            if (connection_->invoke([windowStart = *windowStart, windowEnd = *windowEnd,
                                     counted = *counted](EdsCalendarSession& session) {
                    session.followEvents(windowStart, windowEnd, counted);
                })) {
                // Kept only once the request was taken, so a call made before the session starts
                // is repeated by the next one.
                window_ = {start, end};
            }
        } else if (held().readAgainAt && !(*counted < *held().readAgainAt) && readAgainAsked_ != held().readAgainAt) {
            // An event cut short by its bound is read again from now, once for each moment it was cut at.
            readAgainAsked_ = held().readAgainAt;
            // With `readAgainAt` at 10:00, a call from 09:59 asks nothing and one from 10:00 asks
            // once; one from 10:01 asks again only if the snapshot has moved to another moment,
            // say 10:00:30.
            connection_->invoke([counted = *counted](EdsCalendarSession& session) { session.readFrom(counted); });
        }
    }
    // The snapshot's lists hold the occurrences that overlap its window; of another window every calendar is
    // still being read.
    std::vector<CalendarEventList> found;
    if (window_ != std::pair{start, end} || !holdsWindowAsked()) return found;
    for (const CalendarEventList& list : held().events) {
        if (std::find(calendarIDs.begin(), calendarIDs.end(), list.calendarID()) != calendarIDs.end()) {
            found.push_back(list);
        }
    }
    return found;
}

// The snapshot speaks of the window the session was last asked for only once it says so.
bool EdsCalendarStoreClient::holdsWindowAsked() const {
    const auto& window = held().window;
    return window_ && window &&
           window_ == std::pair{dateOfWallInstant(window->first), dateOfWallInstant(window->second)};
}

CalendarStoreClient::EventsRead EdsCalendarStoreClient::eventsRead(const std::vector<std::string>& calendarIDs) const {
    EventsRead read;
    // A calendar in `unread` with a reason is a failure and one without is still being read; one
    // absent from it adds neither. Being offline is told apart from both, so an offline calendar
    // can also be listed as failed.
    read.reading = !holdsWindowAsked();
    for (const std::string& id : calendarIDs) {
        if (held().offline.contains(id)) read.offline.push_back(id);
        const auto unread = held().unread.find(id);
        if (unread == held().unread.end()) continue;
        if (unread->second) {
            read.failures.emplace_back(id, *unread->second);
        } else {
            read.reading = true;
        }
    }
    return read;
}

void EdsCalendarStoreClient::save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
                                  std::function<void(SaveResult)> answer) {
    // The zone is queued ahead of the draft, so the session has it when it saves.
    followProgramZone();
    const auto answering = connection_->answeringOnMain(std::move(answer));
    if (!connection_->invoke([draft, calendarID, answering](EdsCalendarSession& session) {
            session.save(draft, calendarID, answering);
        })) {
        // Refused work still gets an answer, and through the same post, so the caller hears it in
        // a later turn either way.
        answering(SaveFailure{});
    }
}

Subscription EdsCalendarStoreClient::observeChanges(std::function<void()> observer) {
    return connection_->observeCalendars(std::move(observer));
}

}  // namespace nimbrel
