/*
 * Checks which addresses artwork may be fetched from and how a download ends, using the real
 * loader against a local HTTPS server. The policy cases need no network. The download cases run on
 * the Qt event loop: a request starts, the loop is turned until the completion arrives, and the
 * outcome, either the body or a failure, is compared. The loader takes its settings when it is
 * built, so changing the time-out means building a new one.
 */
#include <gtest/gtest.h>

#include "app/services/ArtworkNetworkLoader.h"
#include "tests/app/services/TestHttpsServer.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

using testing_support::processEventsUntil;

struct PolicyCase {
    const char* name;
    const char* url;
    bool permitted;
};

class ArtworkURLPolicyTests : public ::testing::TestWithParam<PolicyCase> {};

// Uses the default policy, while the download tests put in a host list of their own.
TEST_P(ArtworkURLPolicyTests, permitsOnlyHttpsOnAnAllowedHostOrItsSubdomains) {
    EXPECT_EQ(ArtworkURLPolicy().permits(QUrl(GetParam().url)), GetParam().permitted);
}

// The near misses matter most: xi.scdn.co ends with the letters of i.scdn.co but has no dot before
// them, and i.scdn.co.example merely begins with them. An address without a scheme is refused, not
// completed to https.
INSTANTIATE_TEST_SUITE_P(Cases, ArtworkURLPolicyTests,
                         ::testing::Values(PolicyCase{"https", "https://i.scdn.co/image/ab67", true},
                                           PolicyCase{"upperCaseScheme", "HTTPS://i.scdn.co/image/ab67", true},
                                           PolicyCase{"upperCaseHost", "https://MOSAIC.SCDN.CO/640/x", true},
                                           PolicyCase{"subdomain", "https://eu.i.scdn.co/image/ab67", true},
                                           PolicyCase{"plainHttp", "http://i.scdn.co/image/ab67", false},
                                           PolicyCase{"lettersInFront", "https://xi.scdn.co/image/ab67", false},
                                           PolicyCase{"otherHost", "https://i.scdn.co.example/image", false},
                                           PolicyCase{"fileURL", "file:///i.scdn.co/image", false},
                                           PolicyCase{"noScheme", "i.scdn.co/image/ab67", false}),
                         testing_support::CaseName());

// Downloads from a local HTTPS server on 127.0.0.1 with a certificate of the test's own, that host
// being the one allowed and the cap lowered to 1000 bytes. The time-out is the product's, which a loaded
// machine's handshake stays within; only the stalled server is waited for a fraction of a second.
class ArtworkDownloadTests : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        std::string failure;
        ASSERT_TRUE(server.start(failure)) << failure;
        // Comes after the server's start, as the loader's settings take over the server's
        // certificates.
        useTimeout(ArtworkDownloadSettings().timeout);
    }

    // Replaces the loader and destroys the previous one, so call it only between downloads.
    void useTimeout(std::chrono::milliseconds timeout) {
        ArtworkDownloadSettings settings{.policy = ArtworkURLPolicy({"127.0.0.1"}),
                                         .maximumByteCount = 1000,
                                         .timeout = timeout};
        // The test's certificate is not one the system knows; without this the handshake would
        // fail and no response would be read.
        settings.trustedCertificates = server.trustedCertificates();
        loader = std::make_unique<ArtworkNetworkLoader>(settings);
    }

    // Runs one download to its end and returns the outcome. The callback writes to locals by
    // reference, so the wait has to see the completion before this returns.
    ArtworkDownloadResult download(const QString& url, const std::stop_token& token = {}) {
        std::optional<ArtworkDownloadResult> result;
        int completions = 0;
        loader->download(QUrl(url), token, [&](ArtworkDownloadResult outcome) {
            result = std::move(outcome);
            ++completions;
        });
        EXPECT_TRUE(processEventsUntil([&] { return result.has_value(); }, 60000));
        // Turns the loop for another 50 ms, so that a second completion would be counted and fail
        // the check below.
        processEventsUntil([] { return false; }, 50);
        EXPECT_EQ(completions, 1);
        return result.value_or(ArtworkDownloadFailure::networkFailed);
    }

    // Declared before the loader, so the loader is destroyed first and the server outlasts it.
    TestHttpsServer server;
    std::unique_ptr<ArtworkNetworkLoader> loader;
};

TEST_F(ArtworkDownloadTests, acceptsOnlyA200BodyWithinTheCapFromAllowedAddresses) {
    const QByteArray exact(1000, 'x');
    server.responses = {
        {"/ok", httpResponse(200, "cover")},
        {"/exact", httpResponse(200, exact, false)},
        {"/hop", httpResponse(302, "", true, server.url("/ok"))},
        {"/away", httpResponse(302, "", true, server.url("/ok").replace("127.0.0.1", "localhost"))},
        {"/notModified", httpResponse(304, "", true)},
        {"/partial", httpResponse(206, "cover")},
        {"/missing", httpResponse(404, "gone")},
        {"/announcedOver", httpResponse(200, QByteArray(1001, 'x'))},
        {"/grownOver", httpResponse(200, QByteArray(1001, 'x'), false)},
    };
    EXPECT_EQ(download(server.url("/ok")), ArtworkDownloadResult(QByteArray("cover")));
    EXPECT_EQ(download(server.url("/exact")), ArtworkDownloadResult(exact));
    EXPECT_EQ(download(server.url("/hop")), ArtworkDownloadResult(QByteArray("cover")));
    EXPECT_EQ(download(server.url("/away")), ArtworkDownloadResult(ArtworkDownloadFailure::disallowedRedirect));
    for (const char* path : {"/notModified", "/partial", "/missing", "/announcedOver"}) {
        EXPECT_EQ(download(server.url(path)), ArtworkDownloadResult(ArtworkDownloadFailure::invalidResponse)) << path;
    }
    // The same 1001 bytes as /announcedOver, sent with a different third argument to httpResponse,
    // end in responseTooLarge instead of invalidResponse.
    EXPECT_EQ(download(server.url("/grownOver")), ArtworkDownloadResult(ArtworkDownloadFailure::responseTooLarge));
    // A first address the policy refuses gives disallowedURL, kept apart from disallowedRedirect
    // for one met on the way.
    EXPECT_EQ(download(server.url("/ok").replace("https:", "http:")),
              ArtworkDownloadResult(ArtworkDownloadFailure::disallowedURL));
}

TEST_F(ArtworkDownloadTests, endsAStalledOrCancelledDownloadOnce) {
    useTimeout(std::chrono::milliseconds(300));
    EXPECT_EQ(download(server.url("/stalled")), ArtworkDownloadResult(ArtworkDownloadFailure::timedOut));

    // Back to the longer time-out, so that it cannot end the download before the cancellation
    // does.
    useTimeout(ArtworkDownloadSettings().timeout);
    std::stop_source stop;
    std::optional<ArtworkDownloadResult> result;
    // Calls the loader directly, because download() would wait for an outcome that comes only
    // after the stop below.
    loader->download(QUrl(server.url("/stalled")), stop.get_token(),
                     [&](ArtworkDownloadResult outcome) { result = std::move(outcome); });
    // Gives the request 50 ms to get under way, so that a running download is cancelled.
    processEventsUntil([] { return false; }, 50);
    stop.request_stop();
    // The event loop is not turned after request_stop, so the completion has to come from within
    // that call.
    EXPECT_EQ(result, ArtworkDownloadResult(ArtworkDownloadFailure::cancelled));
}

}  // namespace
}  // namespace nimbrel
