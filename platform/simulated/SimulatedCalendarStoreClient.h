#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Task.h"
#include "core/time/TimeSource.h"
#include "platform/eds/CalendarStoreClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The calendar store over the simulated system's `calendar` section: its calendars and events as the
// section holds them (repeating events expanded), and saved events written back into it. A change of the
// section, and the answer about access, reach the program after the section's latency (changes made
// meanwhile arrive with it); the program's own saves are in what it holds at once.
class SimulatedCalendarStoreClient final : public CalendarStoreClient {
public:
    // `timeSource` outlives the client; the latency is waited for on it.
    SimulatedCalendarStoreClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                                 TimeSource& timeSource);

    // The section is always there to read.
    void open() override {}
    Access access() const override;
    std::optional<std::string> unavailableDetail() const override;
    void requestAccess(std::function<void(bool granted)> answer) override;
    std::vector<CalendarStoreCalendar> calendars() const override;
    std::optional<std::string> defaultCalendarID() const override;
    // The section holds every event: any window is read at once. Among occurrences that start and end
    // together, the lists keep the order of the section's events.
    std::vector<CalendarEventList> followEvents(Date start, Date end, Date from,
                                                const std::vector<std::string>& calendarIDs) override;
    // Every window of the section is read whole at once.
    EventsRead eventsRead(const std::vector<std::string>&) const override { return {}; }
    void save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
              std::function<void(SaveResult)> answer) override;
    [[nodiscard]] Subscription observeChanges(std::function<void()> observer) override;

private:
    SimulatedCalendarState current() const;
    void deliverAfterLatency();
    void deliver();
    // Stops when its handle (the client's) goes.
    static Task deliverAfter(SimulatedCalendarStoreClient& client, TimeSource& timeSource, double seconds);

    SimulatedSystem& system_;
    std::shared_ptr<Executor> mainExecutor_;
    TimeSource& timeSource_;
    // The section as the program last heard of it.
    SimulatedCalendarState heard_;
    ObserverList<void()> observers_;
    TaskHandle delivery_;
    bool deliveryWaiting_ = false;
    std::vector<std::function<void(bool)>> pendingAnswers_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<SimulatedCalendarState> changes_;
};

}  // namespace nimbrel
