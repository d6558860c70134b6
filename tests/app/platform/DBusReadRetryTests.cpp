// The reads of a followed D-Bus service, tried again: against a test-side object on a private bus whose
// first answers fail or come late, a name nobody owns, and a bus that is not there.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include <QDBusMessage>

#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/dbus/DBusProperties.h"
#include "platform/dbus/DBusReadRetry.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
using Clock = std::chrono::steady_clock;

const QString serviceName = QStringLiteral("com.nimbrel.TestService");
const QString objectPath = QStringLiteral("/com/nimbrel/Test");
const QString objectInterface = QStringLiteral("com.nimbrel.Test");
// What a client of the service names as an answer that asking again does not change.
const QString noSuchThing = QStringLiteral("com.nimbrel.Test.NoSuchThing");

// A client reading the test object's properties through a DBusReadRetry, with the first delay of a second;
// made on the watch of the service's name where one is given, with a first delay of a minute, so that no
// read is late while a test holds one.
class ReadingClient {
public:
    explicit ReadingClient(QDBusConnection bus, QString service = serviceName, DBusNameOwnerWatch* watch = nullptr)
        : retry(makeRetry(watch)), bus_(std::move(bus)), service_(std::move(service)) {}

    void read() {
        sentAt.push_back(Clock::now());
        QDBusMessage call = QDBusMessage::createMethodCall(service_, objectPath, QLatin1String(dbusPropertiesInterface),
                                                           QStringLiteral("GetAll"));
        call << objectInterface;
        call.setAutoStartService(false);
        retry.send(bus_, call, [this](const QDBusMessage& reply) { answers.push_back(dbusPropertiesOf(reply)); });
    }

    std::vector<Clock::time_point> sentAt;
    std::vector<QVariantMap> answers;
    std::vector<QString> failures;
    DBusReadRetry retry;

private:
    DBusReadRetry makeRetry(DBusNameOwnerWatch* watch) {
        const auto failed = [this](const QDBusError& error) { failures.push_back(error.name()); };
        if (watch == nullptr) return {[this] { read(); }, failed, {.first = 1s}, {noSuchThing}};
        return {*watch, [this] { read(); }, failed, {.first = 60s, .longest = 60s}, {noSuchThing}};
    }

    QDBusConnection bus_;
    QString service_;
};

class DBusReadRetryTest : public ::testing::Test {
public:
    void SetUp() override {
        testing_support::qtApplication();
        ASSERT_TRUE(serviceBus.registerVirtualObject(objectPath, &object));
        ASSERT_TRUE(serviceBus.registerService(serviceName));
    }

    testing_support::PrivateBus bus;
    QDBusConnection serviceBus = bus.connect(QStringLiteral("service"));
    testing_support::PropertiesObject object{serviceBus, objectPath, objectInterface, {{QStringLiteral("Level"), 7}}};
    ReadingClient client{bus.connect(QStringLiteral("client"))};
};

TEST_F(DBusReadRetryTest, FailedReadsAreSentAgainWithABackoffThatDoublesUntilOneIsAnswered) {
    object.answers.fail(2);
    client.retry.readNow();
    ASSERT_TRUE(processEventsUntil([&] { return !client.answers.empty(); }));

    EXPECT_EQ(client.answers.front().value(QStringLiteral("Level")), 7);
    EXPECT_EQ(client.failures,
              (std::vector{testing_support::FirstAnswers::failed, testing_support::FirstAnswers::failed}));
    ASSERT_EQ(client.sentAt.size(), 3u);
    // Qt's coarse timers may end up to 5 % early.
    EXPECT_GE(client.sentAt[1] - client.sentAt[0], 900ms);
    EXPECT_GE(client.sentAt[2] - client.sentAt[1], 1800ms);
    EXPECT_FALSE(client.retry.isRetrying()) << "nothing runs while the reads succeed";
}

// The first read's answer is held past its delay, told late, and every read after it fails: the values
// can only come from the late answer.
TEST_F(DBusReadRetryTest, ALateAnswerIsTakenWhenItComes) {
    object.answers.hold(1);
    object.answers.fail(100);
    client.retry.readNow();
    ASSERT_TRUE(processEventsUntil([&] { return client.failures.size() == 2; }));
    EXPECT_EQ(client.failures.front(), QStringLiteral("org.freedesktop.DBus.Error.Timeout")) << "told late";
    EXPECT_TRUE(client.answers.empty());

    object.answers.release();
    ASSERT_TRUE(processEventsUntil([&] { return !client.answers.empty(); }));
    EXPECT_EQ(client.answers.front().value(QStringLiteral("Level")), 7);
    EXPECT_FALSE(client.retry.isRetrying());
}

// An explicit refresh does not wait for the back-off.
TEST_F(DBusReadRetryTest, AnExplicitRefreshReadsAtOnce) {
    object.answers.fail(1);
    client.retry.readNow();
    ASSERT_TRUE(processEventsUntil([&] { return !client.failures.empty(); }));
    ASSERT_TRUE(client.retry.isRetrying());

    client.retry.readNow();
    EXPECT_EQ(client.sentAt.size(), 2u);
    ASSERT_TRUE(processEventsUntil([&] { return !client.answers.empty(); }));
    EXPECT_LT(client.sentAt[1] - client.sentAt[0], 1s);
}

struct EndingCase {
    const char* name;
    // Readies the test for a read whose failure ends the retries.
    void (*arrange)(DBusReadRetryTest& test, std::optional<ReadingClient>& client);
    const char* error;
};
using testing_support::PrintTo;

class DBusReadRetryEndingTest : public DBusReadRetryTest, public ::testing::WithParamInterface<EndingCase> {
public:
    std::optional<ReadingClient> ending;
    std::optional<testing_support::AbsentBus> absent;
};

// No timer runs while the name has no owner, on a bus that is not there, after a refusal of the request
// itself or an answer the client names as final.
TEST_P(DBusReadRetryEndingTest, LeavesNoRetryScheduled) {
    GetParam().arrange(*this, ending);
    ending->retry.readNow();
    ASSERT_TRUE(processEventsUntil([&] { return !ending->failures.empty(); }));
    EXPECT_EQ(ending->failures, std::vector{QString::fromLatin1(GetParam().error)});
    EXPECT_FALSE(ending->retry.isRetrying());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DBusReadRetryEndingTest,
    ::testing::Values(EndingCase{"NameWithoutOwner",
                                 [](DBusReadRetryTest& test, std::optional<ReadingClient>& client) {
                                     client.emplace(test.bus.connect(QStringLiteral("client")),
                                                    QStringLiteral("com.nimbrel.Nobody"));
                                 },
                                 "org.freedesktop.DBus.Error.NameHasNoOwner"},
                      EndingCase{"BusNotThere",
                                 [](DBusReadRetryTest& test, std::optional<ReadingClient>& client) {
                                     auto& self = static_cast<DBusReadRetryEndingTest&>(test);
                                     self.absent.emplace();
                                     client.emplace(self.absent->connection());
                                 },
                                 "org.freedesktop.DBus.Error.Disconnected"},
                      EndingCase{"RefusedRequest",
                                 [](DBusReadRetryTest& test, std::optional<ReadingClient>& client) {
                                     test.object.answers.fail(
                                         1, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
                                     client.emplace(test.bus.connect(QStringLiteral("client")));
                                 },
                                 "org.freedesktop.DBus.Error.UnknownMethod"},
                      EndingCase{"AnswerTheClientNamesFinal",
                                 [](DBusReadRetryTest& test, std::optional<ReadingClient>& client) {
                                     test.object.answers.fail(1, noSuchThing);
                                     client.emplace(test.bus.connect(QStringLiteral("client")));
                                 },
                                 "com.nimbrel.Test.NoSuchThing"}),
    testing_support::CaseName());

// The name's owner gone, a retry under way ends, and no answer of a read sent before is taken.
TEST_F(DBusReadRetryTest, ALostOwnerEndsTheRetriesAndTheAnswersOfEarlierReads) {
    object.answers.hold(2);
    client.retry.readNow();
    ASSERT_TRUE(processEventsUntil([&] { return client.sentAt.size() == 2; })) << "the first read was late";
    EXPECT_TRUE(client.retry.isRetrying());

    client.retry.forget();
    EXPECT_FALSE(client.retry.isRetrying());
    object.change({{QStringLiteral("Level"), 8}});
    object.answers.release();
    client.retry.readNow();
    ASSERT_TRUE(processEventsUntil([&] { return !client.answers.empty(); }));
    EXPECT_EQ(client.answers.front().value(QStringLiteral("Level")), 8) << "the answers held were dropped";
}

// Made on the name's watch, the reads follow the owner: one that leaves takes the answers of the reads
// under way with it, and a new one is read afresh without anyone asking.
TEST_F(DBusReadRetryTest, MadeOnTheNamesWatchTheReadsFollowItsOwner) {
    DBusNameOwnerWatch watch(DesktopBus::settledOn(bus.connect(QStringLiteral("watcher"))), serviceName);
    ReadingClient following(bus.connect(QStringLiteral("following")), serviceName, &watch);
    bool answered = false;
    watch.whenAnswered([&] { answered = true; });
    ASSERT_TRUE(processEventsUntil([&] { return answered; }));
    object.answers.hold(1);
    following.retry.readNow();
    ASSERT_TRUE(processEventsUntil([&] { return object.answers.heldCount() == 1; }));

    ASSERT_TRUE(serviceBus.unregisterService(serviceName));
    ASSERT_TRUE(processEventsUntil([&] { return !watch.hasOwner(); }));
    object.change({{QStringLiteral("Level"), 8}});
    object.answers.release();
    ASSERT_TRUE(serviceBus.registerService(serviceName));
    ASSERT_TRUE(processEventsUntil([&] { return !following.answers.empty(); }));
    EXPECT_EQ(following.sentAt.size(), 2u) << "read again when the owner came";
    EXPECT_EQ(following.answers.front().value(QStringLiteral("Level")), 8) << "the answer held was dropped";
}

}  // namespace
}  // namespace nimbrel
