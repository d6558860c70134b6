/*
 * Drives a PermissionCenter whose every route to the system is a lambda over the fixture's own
 * fields. Notification queries and looks for the settings application are parked as callbacks
 * until a test answers them, so a test picks when and in what order answers arrive. Calendar
 * status is read straight from a field instead, and activation comes from an observer list the
 * test notifies. Tests change a field, call the centre, answer what is parked, then compare the
 * observable values with what the routes recorded. A later run of the program is played by a new
 * centre over the same fixture, whose remembered grant carries over.
 */
#include "app/permissions/PermissionCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/concurrency/ObserverList.h"

namespace nimbrel {
namespace {

// The centre over statuses the test answers by hand.
class PermissionCenterTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so the first centre already exists here.
    // Centres that a test makes later with makeCenter() do not get this handler, and their changes
    // are not collected in calendarChanges.
    PermissionCenterTest() {
        center->onCalendarStatusChange = [this](PermissionStatus status) { calendarChanges.push_back(status); };
    }

    // Moves the callback out but leaves its slot in place, so indexes keep counting queries in the
    // order asked: after query 0 is answered the next one is still 1. Each index can be answered
    // once; at() throws for a query that was not asked.
    void answerNotifications(std::size_t index, bool serverAnswers) {
        auto answer = std::move(pendingNotificationQueries.at(index));
        answer(serverAnswers);
    }
    // Answers every look for the settings application asked so far with `settingsApplication`.
    void answerSettingsLookups() {
        // The list is emptied before the first answer runs, so a look asked from inside an answer
        // goes into the fresh list and waits for the next call, and the loop's own vector does not
        // change under it.
        for (auto& answer : std::exchange(pendingSettingsLookups, {}))
            answer(settingsApplication);
    }

    std::vector<std::function<void(bool)>> pendingNotificationQueries;
    PermissionStatus calendarStatus = PermissionStatus::notDetermined;
    ObserverList<void()> activations;
    std::optional<std::string> settingsApplication;
    std::vector<std::function<void(std::optional<std::string>)>> pendingSettingsLookups;
    std::vector<std::string> opened;
    std::vector<PermissionStatus> calendarChanges;
    // The grant as a run leaves it to the next, and how often it was recorded.
    bool calendarGrantRemembered = false;
    int calendarGrantRecords = 0;
    // Declared after the fields its routes use: they are built before the centre can call a route,
    // and they still stand while the fixture's centre is destroyed.
    std::shared_ptr<PermissionCenter> center = makeCenter();

    // Each call gives a new centre whose routes share this fixture's fields. What one centre
    // records through rememberCalendarGrant is therefore what the next one reads through
    // calendarGrantRemembered.
    std::shared_ptr<PermissionCenter> makeCenter() {
        return std::make_shared<PermissionCenter>(PermissionCenter::Routes{
            .notificationServerAnswers =
                [this](std::function<void(bool)> answered) {
                    pendingNotificationQueries.push_back(std::move(answered));
                },
            .calendarStatus = [this] { return calendarStatus; },
            .calendarGrantRemembered = [this] { return calendarGrantRemembered; },
            .rememberCalendarGrant =
                [this] {
                    // The flag alone would hide a second recording, so the count is kept beside
                    // it.
                    calendarGrantRemembered = true;
                    ++calendarGrantRecords;
                },
            .observeActivation =
                [this](std::function<void()> observer) { return activations.add(std::move(observer)); },
            .findSettingsApplication =
                [this](std::function<void(std::optional<std::string>)> answer) {
                    pendingSettingsLookups.push_back(std::move(answer));
                },
            .openApplication = [this](const std::string& application) { opened.push_back(application); },
        });
    }
};

TEST_F(PermissionCenterTest, ReadsBothStatusesAtStartAndWhenTheProgramBecomesActive) {
    EXPECT_EQ(center->notifications().value(), PermissionStatus::unsupported);
    EXPECT_EQ(center->calendars().value(), PermissionStatus::notDetermined);
    calendarStatus = PermissionStatus::authorized;
    center->start();
    // The second start must add nothing: the count below stays at one query.
    center->start();
    ASSERT_EQ(pendingNotificationQueries.size(), 1U);
    EXPECT_EQ(center->calendars().value(), PermissionStatus::authorized) << "read at once";
    EXPECT_EQ(center->notifications().value(), PermissionStatus::unsupported) << "until the server answers";
    answerNotifications(0, true);
    EXPECT_EQ(center->notifications().value(), PermissionStatus::authorized);

    // Becoming active asks the server anew, which gives query 1. The calendar status has not
    // changed since the start, so calendarChanges still holds its single entry afterwards.
    activations.notify();
    ASSERT_EQ(pendingNotificationQueries.size(), 2U);
    answerNotifications(1, false);
    EXPECT_EQ(center->notifications().value(), PermissionStatus::unsupported) << "no server answers any more";
    EXPECT_EQ(calendarChanges, std::vector{PermissionStatus::authorized}) << "told of changes only";

    center->stop();
    activations.notify();
    EXPECT_EQ(pendingNotificationQueries.size(), 2U);
}

TEST_F(PermissionCenterTest, OpensTheDesktopsSettingsOnlyWhereItHasThem) {
    settingsApplication = "org.gnome.Settings";
    center->start();
    EXPECT_FALSE(center->systemSettingsAvailable().value()) << "looked for after the start, not during it";
    ASSERT_EQ(pendingSettingsLookups.size(), 1U);
    // A look gets the value that stands when it is answered, not when it was asked. Clearing it
    // here makes the look from the start find nothing.
    settingsApplication.reset();
    answerSettingsLookups();
    EXPECT_FALSE(center->systemSettingsAvailable().value());
    center->openSystemSettings();
    answerSettingsLookups();
    EXPECT_TRUE(opened.empty());

    settingsApplication = "org.gnome.Settings";
    EXPECT_FALSE(center->systemSettingsAvailable().value()) << "until it is looked for again";
    activations.notify();
    answerSettingsLookups();
    EXPECT_TRUE(center->systemSettingsAvailable().value());
    // Opening looks again even though the application is already known to be there, and opens what
    // that new look finds.
    center->openSystemSettings();
    EXPECT_TRUE(opened.empty()) << "until the look answers";
    answerSettingsLookups();
    EXPECT_EQ(opened, std::vector<std::string>{"org.gnome.Settings"});

    settingsApplication.reset();
    // Availability still reads true from the last answer here. The new look finds nothing, so
    // nothing is opened and the same answer turns availability to false.
    center->openSystemSettings();
    answerSettingsLookups();
    EXPECT_EQ(opened.size(), 1U) << "removed since it was last looked for";
    EXPECT_FALSE(center->systemSettingsAvailable().value());

    center->openSystemSettings();
    settingsApplication = "org.gnome.Settings";
    // Drops the fixture's reference while the look's callback is still parked, so the callback has
    // to cope with the centre being gone.
    center.reset();
    answerSettingsLookups();
    EXPECT_EQ(opened.size(), 1U) << "an answer after the centre went opens nothing";
}

TEST_F(PermissionCenterTest, OnlyTheNewestRefreshWritesAndNoneAfterStop) {
    center->start();
    // The start asked query 0 and this asks query 1. Answering 1 with true and then 0 with false
    // must leave authorized, since query 0 was already superseded.
    center->refresh();
    answerNotifications(1, true);
    answerNotifications(0, false);
    EXPECT_EQ(center->notifications().value(), PermissionStatus::authorized) << "the older answer came last";

    center->refresh();
    // Query 2 is the newest one, so it is the stop, not a later refresh, that makes its answer
    // count for nothing.
    center->stop();
    answerNotifications(2, false);
    EXPECT_EQ(center->notifications().value(), PermissionStatus::authorized);
}

TEST_F(PermissionCenterTest, RequestsRunOneAtATimeAndReadTheStatusAgain) {
    center->requestCalendars();
    EXPECT_FALSE(center->isRequestingCalendars().value()) << "without a handler only the status is read";

    std::vector<std::function<void(bool)>> calendarRequests;
    // The handler refers to a local of this test, so nothing may ask for calendar access once the
    // body has returned.
    center->requestCalendarAccessHandler = [&](std::function<void(bool)> answered) {
        calendarRequests.push_back(std::move(answered));
    };
    // Both calls lead to the same handler and share one request in flight, so the second adds
    // none.
    center->requestCalendarAccess();
    center->requestCalendars();
    ASSERT_EQ(calendarRequests.size(), 1U);
    EXPECT_TRUE(center->isRequestingCalendars().value());
    // Set before the answer and at odds with it: the request answers true, the status says denied,
    // and denied is what must show.
    calendarStatus = PermissionStatus::denied;
    calendarRequests[0](true);
    EXPECT_FALSE(center->isRequestingCalendars().value());
    EXPECT_EQ(center->calendars().value(), PermissionStatus::denied) << "the answer is not used: the status is read";

    // The centre was not started in this test, so the first query is the one this request asks;
    // the repeated request finds it still open.
    center->requestNotifications();
    center->requestNotifications();
    ASSERT_EQ(pendingNotificationQueries.size(), 1U);
    EXPECT_TRUE(center->isRequestingNotifications().value());
    answerNotifications(0, true);
    EXPECT_FALSE(center->isRequestingNotifications().value());
    EXPECT_EQ(center->notifications().value(), PermissionStatus::authorized);
}

// Calendar access granted in one run (the store asks no permission, so nothing else keeps the grant) reads
// as granted in the next: the new run asks for it again at its start where the store's access is not
// determined yet, and only there.
TEST_F(PermissionCenterTest, ACalendarGrantIsRememberedAndAskedForAgainInTheNextRun) {
    // Shared by all runs below, so indexes count across them: request 0 belongs to the second run
    // and request 1 to the third.
    std::vector<std::function<void(bool)>> calendarRequests;
    // The handler belongs to one centre, so each new run needs its own, set before start() because
    // the start itself may ask for access.
    const auto handleRequests = [&](PermissionCenter& run) {
        run.requestCalendarAccessHandler = [&](std::function<void(bool)> answered) {
            calendarRequests.push_back(std::move(answered));
        };
    };
    // A run whose store reads access as granted from the start (a source that reads it opened it) was
    // granted it before.
    calendarStatus = PermissionStatus::authorized;
    handleRequests(*center);
    center->start();
    center->refresh();
    EXPECT_EQ(calendarGrantRecords, 0);

    center->stop();
    calendarStatus = PermissionStatus::notDetermined;
    center = makeCenter();
    handleRequests(*center);
    center->start();
    EXPECT_TRUE(calendarRequests.empty()) << "asked for though never granted";
    center->requestCalendars();
    // Set before the request is answered, because the answer makes the centre read the status.
    calendarStatus = PermissionStatus::authorized;
    calendarRequests.at(0)(true);
    EXPECT_EQ(center->calendars().value(), PermissionStatus::authorized);
    center->refresh();
    EXPECT_EQ(calendarGrantRecords, 1);

    // The next run, whose store has not been asked yet.
    center->stop();
    // Only the store's status goes back; calendarGrantRemembered stays true from the run before,
    // and that difference makes this start ask where the second run's did not.
    calendarStatus = PermissionStatus::notDetermined;
    center = makeCenter();
    handleRequests(*center);
    center->start();
    ASSERT_EQ(calendarRequests.size(), 2U);
    EXPECT_TRUE(center->isRequestingCalendars().value());
    calendarStatus = PermissionStatus::authorized;
    calendarRequests.at(1)(true);
    EXPECT_EQ(center->calendars().value(), PermissionStatus::authorized);
    center->stop();
    center->start();
    EXPECT_EQ(calendarRequests.size(), 2U) << "asked for again by a later start of the same run";
    EXPECT_EQ(calendarGrantRecords, 1) << "recorded again";
}

}  // namespace
}  // namespace nimbrel
