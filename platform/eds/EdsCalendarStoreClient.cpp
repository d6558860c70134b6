#include "platform/eds/EdsCalendarStoreClient.h"

#include <algorithm>
#include <utility>

#include "core/concurrency/ObserverList.h"
#include "platform/eds/EdsCalendarSession.h"
#include "platform/eds/EdsEventOccurrences.h"

namespace nimbrel {

struct EdsCalendarStoreClient::Held {
    EdsCalendarSnapshot snapshot;
    std::optional<std::pair<Date, Date>> window;
    std::vector<std::function<void(bool)>> accessAnswers;
    ObserverList<void()> observers;

    void apply(EdsCalendarSnapshot next) {
        snapshot = std::move(next);
        if (snapshot.registryAnswered) {
            for (auto& answer : std::exchange(accessAnswers, {})) {
                answer(!snapshot.unavailableDetail);
            }
        }
        observers.notify();
    }
};

EdsCalendarStoreClient::EdsCalendarStoreClient(std::shared_ptr<Executor> mainExecutor)
    : mainExecutor_(std::move(mainExecutor)), held_(std::make_shared<Held>()) {
    thread_.invoke([this, main = mainExecutor_, weak = std::weak_ptr<Held>(held_)] {
        session_ = std::make_shared<EdsCalendarSession>([main, weak](EdsCalendarSnapshot snapshot) {
            main->post([weak, snapshot = std::move(snapshot)]() mutable {
                if (const auto held = weak.lock()) held->apply(std::move(snapshot));
            });
        });
        session_->start();
    });
}

EdsCalendarStoreClient::~EdsCalendarStoreClient() {
    thread_.invoke([this] { session_.reset(); });
}

CalendarStoreClient::Access EdsCalendarStoreClient::access() const {
    if (!held_->snapshot.registryAnswered) return Access::notDetermined;
    return held_->snapshot.unavailableDetail ? Access::denied : Access::authorized;
}

std::optional<std::string> EdsCalendarStoreClient::unavailableDetail() const {
    return held_->snapshot.unavailableDetail;
}

void EdsCalendarStoreClient::requestAccess(std::function<void(bool granted)> answer) {
    if (!held_->snapshot.registryAnswered) {
        held_->accessAnswers.push_back(std::move(answer));
        return;
    }
    mainExecutor_->post([answer = std::move(answer), granted = access() == Access::authorized] { answer(granted); });
}

std::vector<CalendarStoreCalendar> EdsCalendarStoreClient::calendars() const {
    return held_->snapshot.calendars;
}

std::optional<std::string> EdsCalendarStoreClient::defaultCalendarID() const {
    return held_->snapshot.defaultCalendarID;
}

std::vector<CalendarStoreEvent> EdsCalendarStoreClient::events(Date start, Date end,
                                                               const std::vector<std::string>& calendarIDs) {
    if (held_->window != std::pair{start, end}) {
        held_->window = {start, end};
        thread_.invoke([this, from = timeOfDate(start), to = timeOfDate(end)] { session_->follow(from, to); });
    }
    std::vector<CalendarStoreEvent> found;
    for (const CalendarStoreEvent& event : held_->snapshot.events) {
        const bool included = event.calendarID &&
                              std::find(calendarIDs.begin(), calendarIDs.end(), *event.calendarID) != calendarIDs.end();
        if (included && event.startDate.secondsSinceReferenceDate < end.secondsSinceReferenceDate &&
            event.endDate.secondsSinceReferenceDate > start.secondsSinceReferenceDate) {
            found.push_back(event);
        }
    }
    return found;
}

void EdsCalendarStoreClient::save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
                                  std::function<void(SaveResult)> answer) {
    thread_.invoke([this, draft, calendarID, main = mainExecutor_, answer = std::move(answer)]() mutable {
        session_->save(draft, calendarID, [main, answer = std::move(answer)](SaveResult result) {
            main->post([answer, result = std::move(result)] { answer(result); });
        });
    });
}

Subscription EdsCalendarStoreClient::observeChanges(std::function<void()> observer) {
    return held_->observers.add(std::move(observer));
}

}  // namespace nimbrel
