#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/eds/CalendarStoreClient.h"

namespace nimbrel::testing_support {

// A calendar store client over another (the simulated one) that answers occurrences as the desktop's store
// does: from its last answer until the other client says it changed or another window is asked for, and
// then for a calendar whose occurrences did not change the very list it answered before; the occurrences
// that ended kept until the window changes. Everything else is the other client's.
class ListSharingStoreClient : public CalendarStoreClient {
public:
    explicit ListSharingStoreClient(std::shared_ptr<CalendarStoreClient> store)
        : store_(std::move(store)), changes_(store_->observeChanges([this] { answered_.reset(); })) {}

    void open() override { store_->open(); }
    Access access() const override { return store_->access(); }
    std::optional<std::string> unavailableDetail() const override { return store_->unavailableDetail(); }
    void requestAccess(std::function<void(bool)> answer) override { store_->requestAccess(std::move(answer)); }
    std::vector<CalendarStoreCalendar> calendars() const override { return store_->calendars(); }
    std::optional<std::string> defaultCalendarID() const override { return store_->defaultCalendarID(); }
    std::vector<CalendarEventList> followEvents(Date start, Date end, Date,
                                                const std::vector<std::string>& calendarIDs) override {
        const Asked asked{start.secondsSinceReferenceDate, end.secondsSinceReferenceDate, calendarIDs};
        if (answered_ && asked_ == asked) return *answered_;
        std::vector<CalendarEventList> lists = store_->followEvents(start, end, start, calendarIDs);
        for (std::size_t index = 0; answered_ && index < lists.size() && index < answered_->size(); ++index) {
            const CalendarEventList& before = (*answered_)[index];
            if (before.calendarID() == lists[index].calendarID() &&
                std::equal(before.begin(), before.end(), lists[index].begin(), lists[index].end())) {
                lists[index] = before;
            }
        }
        asked_ = asked;
        answered_ = lists;
        return lists;
    }
    EventsRead eventsRead(const std::vector<std::string>& calendarIDs) const override {
        return store_->eventsRead(calendarIDs);
    }
    void save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
              std::function<void(SaveResult)> answer) override {
        store_->save(draft, calendarID, std::move(answer));
    }
    Subscription observeChanges(std::function<void()> observer) override {
        return store_->observeChanges(std::move(observer));
    }

private:
    using Asked = std::tuple<double, double, std::vector<std::string>>;

    std::shared_ptr<CalendarStoreClient> store_;
    Asked asked_;
    // None once the other client changed.
    std::optional<std::vector<CalendarEventList>> answered_;
    Subscription changes_;
};

}  // namespace nimbrel::testing_support
