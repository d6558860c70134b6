#pragma once

#include <memory>

#include "core/concurrency/Executor.h"
#include "platform/eds/CalendarStoreClient.h"
#include "platform/eds/GLibWorkerThread.h"

namespace nimbrel {

class EdsCalendarSession;

// The desktop's calendar store through Evolution Data Server's client libraries, on the session bus. The
// store is read on a GLib thread of the client's own; what it holds there reaches the main thread in
// whole snapshots, after which the observers are told. Access is authorized once the source registry
// has answered; without a registry on the bus, or after it left, it is denied, with a detail that says
// so, and nothing is held until it is back.
class EdsCalendarStoreClient final : public CalendarStoreClient {
public:
    // The bus name of the source registry.
    static constexpr const char* registryBusName = "org.gnome.evolution.dataserver.Sources5";

    explicit EdsCalendarStoreClient(std::shared_ptr<Executor> mainExecutor);
    ~EdsCalendarStoreClient() override;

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
    struct Held;

    std::shared_ptr<Executor> mainExecutor_;
    // Main-thread state; the GLib thread's posts reach it weakly.
    std::shared_ptr<Held> held_;
    // Made, used and destroyed on the thread.
    std::shared_ptr<EdsCalendarSession> session_;
    // Last, so that it stops (with the session gone) before the rest goes.
    GLibWorkerThread thread_;
};

}  // namespace nimbrel
