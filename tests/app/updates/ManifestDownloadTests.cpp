/*
 * Checks which addresses the update check may ask or offer, and how a manifest download ends. The
 * address rules are called directly. The transfers run against a local HTTPS server: a test stores
 * a raw response under a path, download runs the Qt event loop until the completion arrives, and
 * the result is either the body or one UpdateCheckFailure. The last test works in child processes,
 * since it needs a damaged network module to be loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <QTimer>

#include "platform/network/NetworkModule.h"
#include "platform/updates/ManifestDownload.h"
#include "tests/app/services/TestHttpsServer.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using testing_support::processEventsUntil;

// Serves two tables. In the first, permitted means that the endpoint may be asked; in the second,
// that the address is kept and not replaced by the product page.
struct AddressCase {
    const char* name;
    const char* url;
    bool permitted;
};

class ManifestEndpointRule : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ManifestEndpointRule, PermitsHttpsOnTheStandardPortWithoutCredentials) {
    EXPECT_EQ(ManifestAddressRule().permitsEndpoint(QUrl(GetParam().url)), GetParam().permitted);
}

// The scheme in capitals passes because QUrl turns it into small letters while parsing, before the
// rule sees it. A written-out port 443 counts as the standard one, and any user name is refused.
INSTANTIATE_TEST_SUITE_P(Cases, ManifestEndpointRule,
                         ::testing::Values(AddressCase{"https", "https://releases.nimbrel.app/v1/app/latest", true},
                                           AddressCase{"capitalScheme", "HTTPS://releases.nimbrel.app/v1", true},
                                           AddressCase{"port443", "https://releases.nimbrel.app:443/v1", true},
                                           AddressCase{"plainHttp", "http://releases.nimbrel.app/v1", false},
                                           AddressCase{"userName", "https://me@releases.nimbrel.app/v1", false},
                                           AddressCase{"port80", "https://releases.nimbrel.app:80/v1", false},
                                           AddressCase{"noHost", "https:///v1", false}),
                         testing_support::CaseName());

class TrustedDownloadURL : public ::testing::TestWithParam<AddressCase> {};

TEST_P(TrustedDownloadURL, KeepsOnlyHttpsOnADownloadHostElseGivesTheProductPage) {
    const QUrl trusted = UpdateService::trustedDownloadURL(QString::fromUtf8(GetParam().url));
    // A refused address comes back as the product page, so being different from that page is the
    // sign that it was kept.
    EXPECT_EQ(trusted != UpdateService::productPage(), GetParam().permitted) << trusted.toString().toStdString();
}

// This rule starts from text and is stricter about the scheme: "HTTPS" is refused here, while a
// host in capitals is kept. The row otherHost begins with a permitted name and still fails, so a
// host must match as a whole and not by its beginning.
INSTANTIATE_TEST_SUITE_P(Cases, TrustedDownloadURL,
                         ::testing::Values(AddressCase{"downloadHost",
                                                       "https://downloads.nimbrel.app/nimbrel-2.4.tar.gz", true},
                                           AddressCase{"capitalHost", "https://DOWNLOADS.NIMBREL.APP/x", true},
                                           AddressCase{"port443", "https://releases.nimbrel.app:443/x", true},
                                           AddressCase{"plainHttp", "http://downloads.nimbrel.app/x", false},
                                           AddressCase{"capitalScheme", "HTTPS://downloads.nimbrel.app/x", false},
                                           AddressCase{"otherHost", "https://downloads.nimbrel.app.example/x", false},
                                           AddressCase{"userName", "https://me@downloads.nimbrel.app/x", false},
                                           AddressCase{"port80", "https://downloads.nimbrel.app:80/x", false},
                                           AddressCase{"notAURL", "https://downloads.nimbrel.app:port/x", false}),
                         testing_support::CaseName());

// Can share its name with the table above because the instantiated suite is called
// Cases/TrustedDownloadURL.
TEST(TrustedDownloadURL, GivesTheProductPageWithoutAText) {
    EXPECT_EQ(UpdateService::trustedDownloadURL(std::nullopt).toString(), "https://releases.nimbrel.app/nimbrel/");
    EXPECT_EQ(UpdateService::manifestURL().toString(), "https://releases.nimbrel.app/v1/app/latest");
}

TEST(ManifestDownloadSettings, BoundsTheWholeTransferTo20Seconds) {
    using std::chrono::milliseconds;
    // The bound is the smaller of the setting and 20 seconds: 60,000 becomes 20,000 and 5,000
    // stays. Zero does not mean an instant timeout; it too gives 20,000.
    EXPECT_EQ(ManifestDownloadSettings{.resourceTimeout = milliseconds(60'000)}.transferBound(), milliseconds(20'000));
    EXPECT_EQ(ManifestDownloadSettings{.resourceTimeout = milliseconds(5'000)}.transferBound(), milliseconds(5'000));
    EXPECT_EQ(ManifestDownloadSettings{.resourceTimeout = milliseconds(0)}.transferBound(), milliseconds(20'000));
}

// Announces no length, so the closing of the connection marks the end of the body. Each line in
// head must end with its own line break, because the blank line that ends the headers is added
// right after it.
QByteArray manifestResponse(const QByteArray& body, const QByteArray& head = "Content-Type: application/json\r\n") {
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n" + head + "\r\n" + body;
}

// The length is a text chosen by the caller and not taken from the body, so that a test can
// announce a wrong or unreadable one.
QByteArray withLength(const QByteArray& body, const QByteArray& length) {
    return manifestResponse(body,
                            "Content-Type: application/json; charset=utf-8\r\nContent-Length: " + length + "\r\n");
}

// Downloads from a local HTTPS server on 127.0.0.1 with a certificate made for the test; the server's port
// stands for the standard one. The stalled server is waited for a fraction of a second only.
class ManifestDownloadTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The application must exist before the server and the transfers, which need Qt's event
        // loop.
        testing_support::qtApplication();
        std::string failure;
        ASSERT_TRUE(server.start(failure)) << failure;
        // Without this the server's own port would count as a foreign one, and each download would
        // end as insecureEndpoint before anything was sent.
        settings.addresses.standardPort = QUrl(server.url("/")).port();
        settings.trustedCertificates = server.trustedCertificates();
    }

    // Turns the asynchronous download into a plain call: it runs the event loop until the
    // completion has stored its outcome, then returns it.
    ManifestDownloadResult download(const std::string& path, const std::stop_token& token = {}) {
        std::optional<ManifestDownloadResult> result;
        int completions = 0;
        ManifestDownload::start(network, QUrl(server.url(path)), settings, token, [&](ManifestDownloadResult outcome) {
            result = std::move(outcome);
            ++completions;
        });
        EXPECT_TRUE(processEventsUntil([&] { return result.has_value(); }, 60000));
        // One more round of events gives a second completion the chance to show up, so that the
        // count below can catch it.
        QCoreApplication::processEvents();
        EXPECT_EQ(completions, 1);
        // The fallback is reached only after the wait above has already failed the test.
        return result.value_or(UpdateCheckFailure::unreachable);
    }

    TestHttpsServer server;
    ManifestDownloadSettings settings;
    NetworkAccessOnDemand network;
};

// 17 bytes long, which the length rows of the refusal table rely on: "-17" has the right digits
// with a wrong sign, and "100" promises more than is sent.
const QByteArray manifest = R"({"version":"2.4"})";

TEST_F(ManifestDownloadTests, ReturnsTheBodyAfterRedirectsOnTheSameHost) {
    // The relative location keeps scheme, host and port, so the redirect stays within the address
    // rule.
    server.responses["/v1/app/latest"] =
        "HTTP/1.1 302 Found\r\nConnection: close\r\nContent-Length: 0\r\nLocation: /moved\r\n\r\n";
    server.responses["/moved"] = manifestResponse(manifest);
    EXPECT_EQ(download("/v1/app/latest"), ManifestDownloadResult(manifest.toStdString()));

    // Exactly the limit: 262,144 bytes are still accepted, both with an announced length and
    // without one. The refusal table sends one byte more, 262,145.
    const QByteArray whole(262'144, ' ');
    server.responses["/whole"] = withLength(whole, "262144");
    EXPECT_EQ(download("/whole"), ManifestDownloadResult(whole.toStdString()));
    server.responses["/unannounced"] = manifestResponse(whole);
    EXPECT_EQ(download("/unannounced"), ManifestDownloadResult(whole.toStdString()));
}

struct RefusalCase {
    const char* name;
    QByteArray response;
    UpdateCheckFailure failure;
};

class ManifestDownloadRefusals : public ManifestDownloadTests, public ::testing::WithParamInterface<RefusalCase> {};

// Each row is served under the same path and must end with its failure, never with a body.
TEST_P(ManifestDownloadRefusals, EndWithTheirFailure) {
    server.responses["/m"] = GetParam().response;
    EXPECT_EQ(download("/m"), ManifestDownloadResult(GetParam().failure));
}

// The status and the type decide before the content: a good manifest sent with 404, 503 or no type
// is still refused. Of the two rows over the limit, the first announces its 262,145 bytes; the
// second announces nothing, so the bytes have to be counted as they come. A transfer that breaks
// off counts as unreachable, while an answer that breaks a rule counts as invalidResponse. The
// redirect rows leave the permitted scheme, port or form of address.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestDownloadRefusals,
    ::testing::Values(
        RefusalCase{"notFound", httpResponse(404, manifest), UpdateCheckFailure::serverUnavailable},
        RefusalCase{"unavailable", httpResponse(503, manifest), UpdateCheckFailure::serverUnavailable},
        RefusalCase{"wrongType", manifestResponse(manifest, "Content-Type: text/html\r\n"),
                    UpdateCheckFailure::invalidResponse},
        RefusalCase{"noType", httpResponse(200, manifest), UpdateCheckFailure::invalidResponse},
        RefusalCase{"lengthOverTheLimit", withLength(QByteArray(262'145, ' '), "262145"),
                    UpdateCheckFailure::invalidResponse},
        RefusalCase{"bodyOverTheLimit", manifestResponse(QByteArray(262'145, ' ')),
                    UpdateCheckFailure::invalidResponse},
        RefusalCase{"lettersForLength", withLength(manifest, "seventeen"), UpdateCheckFailure::invalidResponse},
        RefusalCase{"negativeLength", withLength(manifest, "-17"), UpdateCheckFailure::invalidResponse},
        // The server ends the transfer before the length it announced: the part that came is no manifest.
        RefusalCase{"cutShort", withLength(manifest, "100"), UpdateCheckFailure::unreachable},
        RefusalCase{"redirectToHttp", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: http://127.0.0.1/m\r\n\r\n",
                    UpdateCheckFailure::invalidResponse},
        RefusalCase{"redirectToAnotherPort",
                    "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: https://127.0.0.1:1/m\r\n\r\n",
                    UpdateCheckFailure::invalidResponse},
        RefusalCase{"redirectWithUser",
                    "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: https://me@127.0.0.1/m\r\n\r\n",
                    UpdateCheckFailure::invalidResponse}),
    testing_support::CaseName());

TEST_F(ManifestDownloadTests, RefusesARedirectToAnotherHost) {
    QString elsewhere = server.url("/m");
    // Both names lead to the same machine and the port stays the same, so only the host's name can
    // be the reason for the refusal.
    elsewhere.replace("127.0.0.1", "localhost");
    server.responses["/m"] = httpResponse(302, {}, true, elsewhere);
    EXPECT_EQ(download("/m"), ManifestDownloadResult(UpdateCheckFailure::invalidResponse));
}

TEST_F(ManifestDownloadTests, GivesUpOnAStalledServerAndOnAStopRequest) {
    // Well below the 20-second bound, so the stalled path ends soon through the timeout.
    settings.resourceTimeout = std::chrono::milliseconds(300);
    EXPECT_EQ(download("/stalled"), ManifestDownloadResult(UpdateCheckFailure::unreachable));

    // Raised again so that the stop request, after 50 milliseconds, comes long before the timeout.
    settings.resourceTimeout = std::chrono::milliseconds(20'000);
    std::stop_source stop;
    // The timer fires inside the event loop that download runs. A stop is reported with the same
    // failure as a timeout.
    QTimer::singleShot(50, [&] { stop.request_stop(); });
    EXPECT_EQ(download("/stalled", stop.get_token()), ManifestDownloadResult(UpdateCheckFailure::unreachable));
}

TEST_F(ManifestDownloadTests, SendsNothingToAnEndpointItMayNotAsk) {
    // With 443 as the standard port again, the server's own port breaks the rule. No response is
    // stored for the path, since the address is refused before a request.
    settings.addresses.standardPort = 443;
    EXPECT_EQ(download("/m"), ManifestDownloadResult(UpdateCheckFailure::insecureEndpoint));
}

TEST_F(ManifestDownloadTests, RefusesAServerItsCertificateDoesNotName) {
    settings.trustedCertificates.reset();  // the system's, which do not name it
    server.responses["/m"] = manifestResponse(manifest);
    EXPECT_EQ(download("/m"), ManifestDownloadResult(UpdateCheckFailure::unreachable));
}

// In a process of its own, whose network module was cut short as an interrupted installation leaves it:
// the check reads that nothing can be downloaded, without a transfer, the log names the file and its fault,
// and the process runs on.
TEST(ManifestDownloadDeathTest, ACutShortNetworkModuleIsRefusedAndTheCheckSaysNothingCanBeDownloaded) {
    // This style starts the test program afresh for each child, so the child does not inherit a Qt
    // application or a network module that earlier tests have already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each size gets a child of its own, as a module is chosen and loaded per process.
    for (const std::uintmax_t size : {20'480u, 8'192u}) {
        // The child cuts a copy, so the real module stays whole for other tests. No event loop
        // runs after start, so the failure has to be delivered before start returns; with no
        // result or another one the child exits with 2. _Exit neither flushes streams nor runs
        // destructors, hence the flush of stderr, whose text is matched below.
        EXPECT_EXIT(
            {
                testing_support::qtApplication();
                const testing_support::ScratchFolder folder;
                const std::filesystem::path module = folder / "nimbrel-network.so";
                std::filesystem::copy_file(NIMBREL_NETWORK_MODULE, module);
                std::filesystem::resize_file(module, size);
                NetworkModule::preferPath(module.string());
                NetworkAccessOnDemand network;
                std::optional<ManifestDownloadResult> result;
                ManifestDownload::start(network, UpdateService::manifestURL(), {}, {},
                                        [&](ManifestDownloadResult outcome) { result = std::move(outcome); });
                std::fflush(stderr);
                std::_Exit(result == ManifestDownloadResult(UpdateCheckFailure::downloadsUnavailable) ? 0 : 2);
            },
            ::testing::ExitedWithCode(0),
            ::testing::HasSubstr("nimbrel-network.so: the file is cut short: it needs at least"))
            << size << " bytes";
    }
}

}  // namespace
}  // namespace nimbrel
