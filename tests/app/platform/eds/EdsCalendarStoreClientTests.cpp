// The calendar store client against a real store on a private session bus started by the test: the
// calendars it lists, the events it reads and follows as they are added, changed and removed (repeating
// ones expanded), and the events it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/QtMainExecutor.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/eds/EdsEventOccurrences.h"
#include "tests/app/platform/eds/EdsTestStore.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::EdsTestStore;
using testing_support::processEventsUntil;

// The store's services start on demand and open their backends on a loaded machine: wait generously.
constexpr int storeDeadlineMs = 120'000;

// 2030-06-12 00:00 UTC and the two days the tests read.
constexpr std::time_t dayStart = 1'907'452'800;
const Date windowStart = dateOfTime(dayStart);
const Date windowEnd = dateOfTime(dayStart + 2 * 86'400);

std::string vevent(const std::string& uid, const std::string& summary, const std::string& start, const std::string& end,
                   const std::string& extra = "") {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20300101T000000Z\r\nSUMMARY:" + summary +
           "\r\nDTSTART:" + start + "\r\nDTEND:" + end + "\r\n" + extra + "END:VEVENT\r\n";
}

class EdsCalendarStoreClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_support::qtApplication();
        store = new EdsTestStore();
    }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
    }

    void SetUp() override {
        client = std::make_unique<EdsCalendarStoreClient>(std::make_shared<QtMainExecutor>());
        changes = client->observeChanges([this] { ++changeCount; });
        ASSERT_TRUE(processEventsUntil([&] { return client->access() != CalendarStoreClient::Access::notDetermined; },
                                       storeDeadlineMs));
        ASSERT_EQ(client->access(), CalendarStoreClient::Access::authorized);
        ASSERT_EQ(client->unavailableDetail(), std::nullopt);
    }

    std::optional<CalendarStoreCalendar> calendar(const std::string& id) const {
        for (const CalendarStoreCalendar& listed : client->calendars()) {
            if (listed.id == id) return listed;
        }
        return std::nullopt;
    }
    std::vector<CalendarStoreEvent> eventsIn(const std::string& calendarID) {
        std::vector<CalendarStoreEvent> found = client->events(windowStart, windowEnd, {calendarID});
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
        });
        return found;
    }
    // Waits until the events of the calendar in the window satisfy `condition`.
    bool waitForEvents(const std::string& calendarID,
                       const std::function<bool(const std::vector<CalendarStoreEvent>&)>& condition) {
        return processEventsUntil([&] { return condition(eventsIn(calendarID)); }, storeDeadlineMs);
    }

    static inline EdsTestStore* store = nullptr;
    std::unique_ptr<EdsCalendarStoreClient> client;
    int changeCount = 0;
    Subscription changes;
};

TEST_F(EdsCalendarStoreClientTest, ReadsTheCalendarsAndFollowsTheirEvents) {
    const std::string work = store->addCalendar("Work <b>", "#3366cc");
    ASSERT_TRUE(processEventsUntil([&] { return calendar(work) && calendar(EdsTestStore::readOnlyCalendarID); },
                                   storeDeadlineMs));
    const CalendarStoreCalendar listed = *calendar(work);
    EXPECT_EQ(listed.title, "Work <b>");
    EXPECT_EQ(listed.color, RGBAColor::fromHexString("#3366cc"));
    EXPECT_TRUE(listed.sourceTitle.has_value());
    EXPECT_TRUE(listed.allowsContentModifications);
    EXPECT_FALSE(calendar(EdsTestStore::readOnlyCalendarID)->allowsContentModifications);

    store->addEvent(work, vevent("review", "Review", "20300612T090000Z", "20300612T100000Z",
                                 "LOCATION:Room 4\r\nURL:https://meet.example/review\r\n"));
    // Three days at eight, the first a day before the window.
    store->addEvent(
        work, vevent("standup", "Stand-up", "20300611T080000Z", "20300611T081500Z", "RRULE:FREQ=DAILY;COUNT=3\r\n"));
    store->addEvent(work,
                    "BEGIN:VEVENT\r\nUID:holiday\r\nDTSTAMP:20300101T000000Z\r\nSUMMARY:Holiday\r\n"
                    "DTSTART;VALUE=DATE:20300613\r\nDTEND;VALUE=DATE:20300614\r\nEND:VEVENT\r\n");
    store->addEvent(work, vevent("later", "Later", "20300620T090000Z", "20300620T100000Z"));
    ASSERT_TRUE(waitForEvents(work, [](const auto& events) { return events.size() == 4; }));
    const std::vector<CalendarStoreEvent> events = eventsIn(work);
    EXPECT_EQ(events[0].title, "Stand-up");
    EXPECT_EQ(events[0].startDate, dateOfTime(dayStart + 8 * 3600));
    EXPECT_EQ(events[0].endDate, dateOfTime(dayStart + 8 * 3600 + 900));
    EXPECT_EQ(events[1].eventIdentifier, "review");
    EXPECT_EQ(events[1].location, "Room 4");
    EXPECT_EQ(events[1].url, "https://meet.example/review");
    EXPECT_EQ(events[1].calendarID, work);
    EXPECT_FALSE(events[1].isAllDay);
    const auto holiday = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.isAllDay; });
    ASSERT_NE(holiday, events.end());
    EXPECT_EQ(holiday->title, "Holiday");
    EXPECT_EQ(holiday->endDate.secondsSinceReferenceDate - holiday->startDate.secondsSinceReferenceDate, 86'400);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.title == "Stand-up"; }), 2);

    // Changes and removals reach the client through its view, and its observers hear of them.
    const int before = changeCount;
    store->changeEvent(work, vevent("review", "Review (moved)", "20300613T150000Z", "20300613T160000Z"));
    ASSERT_TRUE(waitForEvents(work, [](const auto& now) {
        return std::any_of(now.begin(), now.end(), [](const auto& e) { return e.title == "Review (moved)"; });
    }));
    EXPECT_GT(changeCount, before);
    store->removeEvent(work, "standup");
    ASSERT_TRUE(waitForEvents(work, [](const auto& now) { return now.size() == 2; }));
    for (const CalendarStoreEvent& event : eventsIn(work)) {
        EXPECT_NE(event.title, "Stand-up");
    }
}

TEST_F(EdsCalendarStoreClientTest, WritesEventsIntoWritableCalendarsOnly) {
    const std::string personal = store->addCalendar("Personal", "#aa0000");
    ASSERT_TRUE(processEventsUntil([&] { return calendar(personal) && calendar(EdsTestStore::readOnlyCalendarID); },
                                   storeDeadlineMs));
    ASSERT_TRUE(eventsIn(personal).empty());
    const ValidatedCalendarDraft draft{.title = "Dentist",
                                       .startDate = dateOfTime(dayStart + 14 * 3600),
                                       .endDate = dateOfTime(dayStart + 15 * 3600),
                                       .location = "Main Street 1",
                                       .url = "https://example.org/visit"};

    std::optional<CalendarStoreClient::SaveResult> saved;
    client->save(draft, personal, [&](CalendarStoreClient::SaveResult result) { saved = std::move(result); });
    ASSERT_TRUE(processEventsUntil([&] { return saved.has_value(); }, storeDeadlineMs));
    const auto* record = std::get_if<CalendarStoreEvent>(&*saved);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->eventIdentifier.has_value());
    ASSERT_TRUE(waitForEvents(personal, [](const auto& events) { return events.size() == 1; }));
    const CalendarStoreEvent read = eventsIn(personal)[0];
    EXPECT_EQ(read.eventIdentifier, record->eventIdentifier);
    EXPECT_EQ(read.title, "Dentist");
    EXPECT_EQ(read.startDate, draft.startDate);
    EXPECT_EQ(read.endDate, draft.endDate);
    EXPECT_EQ(read.location, draft.location);
    EXPECT_EQ(read.url, draft.url);

    std::optional<CalendarStoreClient::SaveResult> refused;
    client->save(draft, EdsTestStore::readOnlyCalendarID,
                 [&](CalendarStoreClient::SaveResult result) { refused = std::move(result); });
    ASSERT_TRUE(processEventsUntil([&] { return refused.has_value(); }, storeDeadlineMs));
    EXPECT_TRUE(std::holds_alternative<CalendarStoreClient::SaveFailure>(*refused));
}

}  // namespace
}  // namespace nimbrel
