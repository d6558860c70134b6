#pragma once

#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/eds/CalendarStoreClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The calendar store over the simulated system's `calendar` section: its calendars and events as the
// section holds them (repeating events expanded), and saved events written back into it.
class SimulatedCalendarStoreClient final : public CalendarStoreClient {
public:
    SimulatedCalendarStoreClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    Access access() const override;
    std::optional<std::string> unavailableDetail() const override;
    void requestAccess(std::function<void(bool granted)> answer) override;
    std::vector<CalendarStoreCalendar> calendars() const override;
    std::optional<std::string> defaultCalendarID() const override;
    std::vector<CalendarStoreEvent> events(Date start, Date end, const std::vector<std::string>& calendarIDs) override;
    void save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
              std::function<void(SaveResult)> answer) override;
    [[nodiscard]] Subscription observeChanges(std::function<void()> observer) override;

private:
    SimulatedCalendarState current() const;

    SimulatedSystem& system_;
    std::shared_ptr<Executor> mainExecutor_;
    ObserverList<void()> observers_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<SimulatedCalendarState> changes_;
};

}  // namespace nimbrel
