/*
 * Exercises how a fetched release manifest turns into a check's outcome, observable state,
 * announcements and stored times. In the fixture a request stays pending until the test answers
 * it, so the state between request and answer can be inspected. Checker, clock and store live
 * through a whole test and later steps build on what earlier ones left, so the order of steps
 * matters. The last test puts a network client and a local HTTPS server in place of the held
 * service, and there answers arrive through the Qt event loop.
 */
#include <gtest/gtest.h>

#include "app/updates/UpdateChecker.h"
#include "core/time/ManualWallClock.h"
#include "platform/files/StateStore.h"
#include "platform/updates/ManifestDownload.h"
#include "tests/app/services/TestHttpsServer.h"
#include "tests/app/updates/HandAnsweredReleaseService.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using Kind = UpdateCheckOutcome::Kind;

// A checker over a fetcher the test answers by hand, installed as version 2.4 build 118.
class UpdateCheckerTests : public ::testing::Test {
protected:
    UpdateCheckerTests() {
        // Appends to a list of its own, so found.size() counts announcements and not finished
        // checks.
        checker.onUpdateFound = [this](const UpdateRelease& release) { found.push_back(release); };
    }

    void answer(const ManifestDownloadResult& result) { service.answer(result); }

    std::vector<UpdateCheckOutcome> outcomes;
    UpdateChecker::OutcomeHandler record = [this](UpdateCheckOutcome outcome) { outcomes.push_back(outcome); };

    testing_support::ScratchFolder folder;
    StateStore stateStore{folder / "defaults.conf", testing_support::localFileWriter()};
    ManualWallClock clock{WallInstant::referenceDate() + Duration::seconds(800'000'000)};
    HandAnsweredReleaseService service;
    std::vector<UpdateRelease> found;
    // Declared after the service, clock and store because its initialiser uses them, and members
    // are built in declaration order.
    UpdateChecker checker{service, {"2.4", "118"}, clock, stateStore};
};

// Build 7 is below the installed 118, yet 2.5 must win over 2.4: the build does not outweigh a
// higher version.
const std::string newer = R"({"version":"2.5","build":7,"url":"https://downloads.nimbrel.app/2.5"})";

TEST_F(UpdateCheckerTests, ConcurrentCallersShareOneFetchAndTheReleaseIsAnnouncedOnce) {
    checker.check(record);
    checker.check(record);
    EXPECT_EQ(checker.state().value().phase, UpdateCheckState::Phase::checking);
    // An assertion, since answering makes sense only with a request pending; the second caller
    // joined the first one's.
    ASSERT_EQ(service.pending.size(), 1u);
    answer(newer);

    const UpdateRelease release{"2.5", "https://downloads.nimbrel.app/2.5", "7"};
    const UpdateCheckOutcome available{Kind::updateAvailable, release};
    EXPECT_EQ(outcomes, (std::vector{available, available}));
    EXPECT_EQ(checker.state().value(), UpdateCheckState::available(release));
    EXPECT_EQ(checker.lastKnownUpdate().value(), release);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(checker.lastCheckedAt().value(), clock.now());

    // The same release again is not news; one whose notes changed is.
    checker.check(record);
    answer(newer);
    EXPECT_EQ(found.size(), 1u);
    checker.check(record);
    // Version, build and link are unchanged, so only a comparison that includes the notes can tell
    // this release from the known one.
    answer(R"({"version":"2.5","build":7,"url":"https://downloads.nimbrel.app/2.5","releaseNotes":"Fixes"})");
    EXPECT_EQ(found.size(), 2u);

    // Finding none clears the known release.
    checker.check(record);
    // The manifest names the installed version and no build, which counts as up to date.
    answer(R"({"version":"2.4"})");
    EXPECT_EQ(outcomes.back(), UpdateCheckOutcome{Kind::upToDate});
    EXPECT_EQ(checker.state().value(), UpdateCheckState::upToDate());
    EXPECT_FALSE(checker.lastKnownUpdate().value());
}

TEST_F(UpdateCheckerTests, AFailureKeepsWhatWasKnownAndCancelRestoresTheStateBefore) {
    checker.check(record);
    answer(newer);
    // Kept before the clock moves on by 60 seconds, so that the time of the last success and that
    // of the last check can be told apart below.
    const auto lastSuccess = checker.lastSuccessfulCheckAt().value();

    clock.advance(Duration::seconds(60));
    checker.check(record);
    // The closing brace is missing, so the body cannot be read as JSON.
    answer(std::string(R"({"version":"2.5")"));
    EXPECT_EQ(checker.state().value(), UpdateCheckState::failedWith(UpdateCheckFailure::invalidResponse));
    // A failed check hands its callers the default outcome; the reason is found only in the
    // checker's state.
    EXPECT_EQ(outcomes.back(), UpdateCheckOutcome{});
    EXPECT_TRUE(checker.lastKnownUpdate().value());
    EXPECT_EQ(checker.lastSuccessfulCheckAt().value(), lastSuccess);
    EXPECT_EQ(checker.lastCheckedAt().value(), clock.now());

    checker.check(record);
    checker.cancel();
    EXPECT_TRUE(service.tokens.back().stop_requested());
    EXPECT_EQ(checker.state().value(), UpdateCheckState::failedWith(UpdateCheckFailure::invalidResponse));
    // Were this answer still accepted, it would report up to date and clear the known release.
    answer(R"({"version":"2.4"})");  // the late answer
    EXPECT_EQ(outcomes.back(), UpdateCheckOutcome{});
    EXPECT_TRUE(checker.lastKnownUpdate().value());
    // Three checks gave three outcomes, so the cancelled caller is answered exactly once.
    EXPECT_EQ(outcomes.size(), 3u);
}

TEST_F(UpdateCheckerTests, TheAutomaticScheduleRecordsSuccessAndFailure) {
    // An empty optional means that no check was run, while a default outcome means that one ran
    // without a result.
    std::vector<std::optional<UpdateCheckOutcome>> automatic;
    const auto recordAutomatic = [&](std::optional<UpdateCheckOutcome> outcome) { automatic.push_back(outcome); };

    checker.checkAutomaticallyIfDue(false, recordAutomatic);
    EXPECT_EQ(automatic, (std::vector<std::optional<UpdateCheckOutcome>>{std::nullopt}));
    EXPECT_TRUE(service.pending.empty());

    // A stored date that cannot be read must not block the schedule: the check below still goes
    // out.
    stateStore.setValue(UpdateChecker::lastAutomaticSuccessKey, "not a date");
    checker.checkAutomaticallyIfDue(true, recordAutomatic);
    answer(UpdateCheckFailure::unreachable);
    EXPECT_EQ(automatic.back(), UpdateCheckOutcome{});
    // After a failure the next try is an hour away, and the 60 seconds passed in do not shorten
    // that.
    EXPECT_EQ(checker.nextAutomaticCheckDelay(Duration::seconds(60)), Duration::seconds(3600));

    clock.advance(Duration::seconds(600));
    checker.checkAutomaticallyIfDue(true, recordAutomatic);
    EXPECT_EQ(automatic.back(), std::nullopt);  // not due
    // 3600 seconds less the 600 that have passed leaves 3000.
    EXPECT_EQ(checker.nextAutomaticCheckDelay(Duration::seconds(60)), Duration::seconds(3000));

    // 600 + 3000 is exactly 3600, and a check is due at the limit itself, not only after it.
    clock.advance(Duration::seconds(3000));
    checker.checkAutomaticallyIfDue(true, recordAutomatic);
    answer(R"({"version":"2.4"})");
    EXPECT_EQ(automatic.back(), UpdateCheckOutcome{Kind::upToDate});
    EXPECT_FALSE(stateStore.value(UpdateChecker::lastAutomaticFailureKey).isValid());
    EXPECT_EQ(checker.nextAutomaticCheckDelay(Duration::seconds(60)), Duration::seconds(86'400));

    // A check that is cancelled records nothing.
    clock.advance(Duration::seconds(86'400));
    checker.checkAutomaticallyIfDue(true, recordAutomatic);
    checker.cancel();
    answer(UpdateCheckFailure::unreachable);
    // The entry before was up to date, so this default outcome is the cancelled check's own.
    EXPECT_EQ(automatic.back(), UpdateCheckOutcome{});
    EXPECT_FALSE(stateStore.value(UpdateChecker::lastAutomaticFailureKey).isValid());
}

// The whole road against a local HTTPS server: what the download refuses and what the reading refuses
// both end as a failed check.
TEST(UpdateCheckerDownload, MalformedAndDeepManifestsFailAsInvalid) {
    testing_support::qtApplication();
    TestHttpsServer server;
    std::string failure;
    ASSERT_TRUE(server.start(failure)) << failure;
    ManifestDownloadSettings settings;
    settings.addresses.standardPort = QUrl(server.url("/")).port();
    settings.trustedCertificates = server.trustedCertificates();
    // Without a Content-Length the body ends where the connection closes, so the responses need no
    // computed lengths.
    const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/json\r\n\r\n";
    server.responses["/malformed"] = head + R"({"version":)";
    // The brackets balance, so this is well-formed JSON that fails for its depth alone.
    server.responses["/deep"] = head + R"({"version":"9","x":)" + QByteArray(10'000, '[') + QByteArray(10'000, ']') +
                                "}";
    server.responses["/newer"] = head + R"({"version":"9","url":"https://elsewhere.example/"})";

    testing_support::ScratchFolder folder;
    StateStore stateStore(folder / "defaults.conf", testing_support::localFileWriter());
    ManualWallClock clock;
    for (const char* path : {"/malformed", "/deep", "/newer"}) {
        // Client and checker are made anew for each path, so a failed state cannot carry over from
        // the path before.
        NetworkReleaseManifestClient service(QUrl(server.url(path)), settings);
        UpdateChecker checker(service, {"2.4", "118"}, clock, stateStore);
        std::optional<UpdateCheckOutcome> outcome;
        checker.check([&](UpdateCheckOutcome result) { outcome = result; });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return outcome.has_value(); }, 60000)) << path;
        if (std::string_view(path) == "/newer") {
            // A link to another host does not fail the check; the release is kept and its link
            // replaced by the product page.
            EXPECT_EQ(outcome->release->url, "https://releases.nimbrel.app/nimbrel/");
        } else {
            EXPECT_EQ(checker.state().value(), UpdateCheckState::failedWith(UpdateCheckFailure::invalidResponse))
                << path;
        }
    }
}

}  // namespace
}  // namespace nimbrel
