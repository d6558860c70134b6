#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/eds/CalendarStoreClient.h"
#include "platform/eds/EdsCalendarStoreConnection.h"

namespace nimbrel {

// The desktop's calendar store through Evolution Data Server's client libraries, on the session bus, over
// the program's connection to it, which `open` opens: what the connection's session holds of the event
// calendars reaches the main thread in whole snapshots, after which the observers are told. The store asks
// no permission. Access is undetermined until it is asked for or the connection opens; asked for before,
// it is authorized while the store is offered on the bus, and asking starts nothing of the store; opened,
// it is starting until the store's registry has answered, then authorized. Without a store on the desktop,
// without its libraries, without a registry on the bus or after it left and could not be started again,
// it is denied, with a detail that says so, and nothing is held until it is back. All-day
// dates and times without a zone are the days and hours of the zone the program names days in
// (`programStoreTimeZone`), read again at each `followEvents` and `save`. Main thread only.
class EdsCalendarStoreClient final : public CalendarStoreClient {
public:
    explicit EdsCalendarStoreClient(std::shared_ptr<EdsCalendarStoreConnection> connection);

    void open() override;
    Access access() const override;
    std::optional<std::string> unavailableDetail() const override;
    void requestAccess(std::function<void(bool granted)> answer) override;
    std::vector<CalendarStoreCalendar> calendars() const override;
    std::optional<std::string> defaultCalendarID() const override;
    std::vector<CalendarEventList> followEvents(Date start, Date end, Date from,
                                                const std::vector<std::string>& calendarIDs) override;
    EventsRead eventsRead(const std::vector<std::string>& calendarIDs) const override;
    void save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
              std::function<void(SaveResult)> answer) override;
    [[nodiscard]] Subscription observeChanges(std::function<void()> observer) override;

    // No unavailable detail: the store answers or may yet answer.
    bool isAvailable() const { return !held().availability.unavailableDetail; }
    // The connection the store's task lists are read over too.
    const std::shared_ptr<EdsCalendarStoreConnection>& connection() const { return connection_; }

private:
    const EdsCalendarSnapshot& held() const { return connection_->calendars(); }
    // Whether the snapshot is of the window asked for last: before it is, what it holds is of another.
    bool holdsWindowAsked() const;
    // Whether access is known: the store has answered, or, before the connection opens, the bus has said
    // whether it offers the store.
    bool accessSettled() const;
    // Answers the access requests waiting, once access is known.
    void answerAccessRequests();
    // Tells the session the zone the program names days in when it is not the one told last; the window
    // is then read anew.
    void followProgramZone();

    std::shared_ptr<EdsCalendarStoreConnection> connection_;
    std::optional<std::pair<Date, Date>> window_;
    std::optional<std::string> toldZone_;
    // The last moment of the snapshot's `readAgainAt` for which the session was asked to read again.
    std::optional<WallInstant> readAgainAsked_;
    bool accessAsked_ = false;
    std::vector<std::function<void(bool)>> accessAnswers_;
    // Answer the access requests of the registry's first answer, before the observers hear of it, and of
    // the bus's answer about the store's offer.
    Subscription registryAnswer_;
    Subscription offerAnswer_;
};

}  // namespace nimbrel
