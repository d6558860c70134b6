/*
 * Follows a finished timer's notification from the request to the click that closes it. A post
 * runs the caller's check, asks the server for its capabilities, sends the notification and waits
 * for its id, and the tests stop between these steps by holding back the fake server's answers.
 * The later tests cover which notification the service follows for events, and what happens to an
 * answer that arrives after the service is destroyed.
 */
#include "app/notifications/LocalNotificationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/app/notifications/FakeNotificationServer.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using Kind = DesktopNotificationEvent::Kind;

class LocalNotificationServiceTest : public ::testing::Test {
protected:
    LocalNotificationServiceTest() { testing_support::qtApplication(); }

    // Posts with a check that answers `allowed`; the answer lands in `posted`.
    void post(bool playsSound = true) {
        // Both callbacks refer to the fixture, so `allowed` is read at the moment the service
        // asks. Flipping it between two server answers changes what the next check says.
        service->postTimerFinished(
            playsSound, [this] { return allowed; }, [this](bool shown) { posted = shown; });
    }

    // Declared before the service, which is built on it, so that it is destroyed after the
    // service.
    testing_support::FakeNotificationServer server;
    std::shared_ptr<LocalNotificationService> service = std::make_shared<LocalNotificationService>(server);
    bool allowed = true;
    std::optional<bool> posted;
};

TEST_F(LocalNotificationServiceTest, PostsTheTimersEndWhileTheServerAnswers) {
    std::optional<bool> authorized;
    service->queryAuthorization([&](bool answer) { authorized = answer; });
    server.answerQuery(true);
    EXPECT_EQ(authorized, true);

    post(false);
    server.answerQuery(true);
    ASSERT_EQ(server.posted.size(), 1U);
    EXPECT_EQ(server.posted[0],
              (DesktopNotification{.summary = "Timer finished", .playsSound = false, .clickable = true}));
    EXPECT_EQ(posted, std::nullopt) << "answered only once the server showed it";
    server.answerPost(5);
    EXPECT_EQ(posted, true);
    EXPECT_TRUE(server.closed.empty());
}

// Each way a post fails answers false, so that the timer's end goes to the island instead.
TEST_F(LocalNotificationServiceTest, AnswersFalseWhenTheNotificationCannotBeShownOrIsNoLongerWanted) {
    allowed = false;
    post();
    EXPECT_EQ(posted, false);
    EXPECT_TRUE(server.pendingQueries.empty()) << "the server is not asked";

    allowed = true;
    // Cleared before each further post, so that the false left by the last case cannot pass for
    // this one's answer.
    posted.reset();
    post();
    server.answerQuery(false);
    EXPECT_EQ(posted, false) << "no server answers";
    EXPECT_TRUE(server.posted.empty());

    posted.reset();
    post();
    // The check passed when the post began; it has to be asked again once the server answers, or
    // the notification would still be sent.
    allowed = false;
    server.answerQuery(true);
    EXPECT_EQ(posted, false) << "no longer wanted when the server answered";
    EXPECT_TRUE(server.posted.empty());

    allowed = true;
    posted.reset();
    post();
    server.answerQuery(true);
    server.answerPost(std::nullopt);
    EXPECT_EQ(posted, false) << "the server refused it";

    posted.reset();
    post();
    server.answerQuery(true);
    // By now the notification is sent, so withholding it is no longer possible: id 9 has to be
    // closed as well as answered with false.
    allowed = false;
    server.answerPost(9);
    EXPECT_EQ(posted, false) << "no longer wanted once shown";
    EXPECT_EQ(server.closed, std::vector<std::uint32_t>{9}) << "and taken off the screen";

    std::optional<bool> authorized;
    service->queryAuthorization([&](bool answer) { authorized = answer; });
    server.answerQuery(false);
    EXPECT_EQ(authorized, false);
}

TEST_F(LocalNotificationServiceTest, AClickOnTheFollowedNotificationClosesItAndOtherEventsAreIgnored) {
    service->startServerHandling();
    // A second start must change nothing below: one click still closes one notification.
    service->startServerHandling();
    post();
    server.answerQuery(true);
    // The second post overlaps the first, whose id is still owed. Answers go out oldest first, so
    // the first post becomes 1 and the second 2.
    post();
    server.answerQuery(true);
    server.answerPost(1);
    server.answerPost(2);
    EXPECT_EQ(service->followedNotification(), 2U) << "only the newest post is followed";

    server.tell(Kind::actionInvoked, 1);
    server.tell(Kind::closed, 1);
    EXPECT_TRUE(server.closed.empty()) << "the older notification is no longer followed";
    server.tell(Kind::actionInvoked, 2);
    EXPECT_EQ(server.closed, std::vector<std::uint32_t>{2});
    EXPECT_EQ(service->followedNotification(), std::nullopt);

    post();
    server.answerQuery(true);
    server.answerPost(3);
    server.tell(Kind::closed, 3);
    EXPECT_EQ(service->followedNotification(), std::nullopt) << "closed by the person or the server";
    server.tell(Kind::actionInvoked, 3);
    // The list still holds just 2: a notification that the server reports closed is not closed
    // again, and a late click on it does nothing.
    EXPECT_EQ(server.closed, std::vector<std::uint32_t>{2});

    post();
    server.answerQuery(true);
    server.answerPost(4);
    // Stopping forgets notification 4 but leaves it on the screen, as no close is sent for it.
    service->stopServerHandling();
    EXPECT_EQ(service->followedNotification(), std::nullopt);
    server.tell(Kind::actionInvoked, 4);
    EXPECT_EQ(server.closed, std::vector<std::uint32_t>{2}) << "no events are followed once handling stopped";
}

TEST_F(LocalNotificationServiceTest, AnswersNothingOnceTheServiceIsGone) {
    post();
    // The query's callback outlives the service in the fake's queue. Running it must neither post
    // nor report, not even false.
    service.reset();
    server.answerQuery(true);
    EXPECT_EQ(posted, std::nullopt);
    EXPECT_TRUE(server.posted.empty());
}

}  // namespace
}  // namespace nimbrel
