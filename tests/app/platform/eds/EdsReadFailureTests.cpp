// Why the store could not answer a request, and whether its service left the request unanswered: the bus's
// own answers for a service that ended, and the refusal of a client whose service's name has lost its owner,
// told by the errors' domains and codes and by what the bus told the client's proxy, never by their words,
// which GLib translates. The pages get a short phrase of the program's own, never the store's text (which may
// quote a file's whole path); the log gets the store's message whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <gio/gio.h>

#include "platform/eds/EdsReadFailure.h"
#include "platform/gio/GObjectPointer.h"
#include "tests/support/CaseName.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

struct ReadFailureCase {
    const char* name;
    GQuark (*domain)();
    int code;
    const char* message;
    EdsRequestPath path;
    bool serviceLeft;
    const char* reason;
};

class EdsReadFailureTest : public ::testing::TestWithParam<ReadFailureCase> {};

TEST_P(EdsReadFailureTest, SaysPlainlyWhyAndWhetherTheServiceLeftTheRequestUnanswered) {
    GError* error = g_error_new_literal(GetParam().domain(), GetParam().code, GetParam().message);
    const EdsReadFailure failure = readFailure(error, GetParam().path);
    g_error_free(error);
    EXPECT_EQ(failure.serviceLeft, GetParam().serviceLeft);
    EXPECT_EQ(failure.reason, GetParam().reason);
    EXPECT_EQ(failure.storeMessage, GetParam().message);
}

GQuark busErrors() {
    return G_DBUS_ERROR;
}

GQuark ioErrors() {
    return G_IO_ERROR;
}

GQuark clientErrors() {
    return E_CLIENT_ERROR;
}

INSTANTIATE_TEST_SUITE_P(
    ReadFailure, EdsReadFailureTest,
    ::testing::Values(
        ReadFailureCase{"noReply", busErrors, G_DBUS_ERROR_NO_REPLY,
                        "GDBus.Error:org.freedesktop.DBus.Error.NoReply: Message recipient disconnected from message "
                        "bus without replying",
                        EdsRequestPath::connecting, true, "the calendar service did not answer"},
        ReadFailureCase{"endedConnection", busErrors, G_DBUS_ERROR_SERVICE_UNKNOWN,
                        "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name :1.42 was not provided by "
                        "any .service files",
                        EdsRequestPath::throughClient, true, "the calendar service did not answer"},
        ReadFailureCase{"refusedByAnEndedService", ioErrors, G_IO_ERROR_FAILED, "Der Proxy ist ohne Besitzer",
                        EdsRequestPath::throughClientOfEndedService, true, "the calendar service did not answer"},
        ReadFailureCase{"serviceNotOffered", busErrors, G_DBUS_ERROR_SERVICE_UNKNOWN,
                        "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name org.gnome.evolution."
                        "dataserver.Calendar8 was not provided by any .service files",
                        EdsRequestPath::connecting, false, "the calendar service could not be started"},
        ReadFailureCase{"refused", ioErrors, G_IO_ERROR_FAILED, "Invalid query: (no-such-question)",
                        EdsRequestPath::throughClient, false, "the calendar store reported an error"},
        ReadFailureCase{"unparsableFile", clientErrors, E_CLIENT_ERROR_OTHER_ERROR,
                        "Unable to connect to “Work”: Cannot open calendar: Cannot parse ISC file "
                        "“/home/someone/.local/share/evolution/calendar/5663d5624805c80a2e120f54fe45d3128c74e5fd/"
                        "calendar.ics”",
                        EdsRequestPath::connecting, false, "the calendar store reported an error"}),
    testing_support::CaseName());

// A connection of the test's own to the bus at `address`.
GObjectPointer<GDBusConnection> connectedTo(const std::string& address) {
    return GObjectPointer<GDBusConnection>(g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
}

// The error of a call to `destination` ("Ping" of an object nobody exports) over `connection`, or through
// `proxy` when given.
GError* callFailure(GDBusConnection* connection, const char* destination, GDBusProxy* proxy = nullptr) {
    GError* error = nullptr;
    GVariant* answer = proxy != nullptr
                           ? g_dbus_proxy_call_sync(proxy, "Ping", nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error)
                           : g_dbus_connection_call_sync(connection, destination, "/calendar", "org.example.Calendar",
                                                         "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                         &error);
    if (answer != nullptr) g_variant_unref(answer);
    return error;
}

// A real client's calls on a bus of the test's own, in GLib's English and German messages: a proxy that
// never starts its service, for a name a service owns, refused while the service runs and after it ended; a
// call to the connection that ended; a call to a name no service offers. Only the end of the service the
// proxy was connected to is taken for the service's end, in either language.
TEST(EdsServiceEndTest, IsToldByTheErrorsCodesAndTheProxysOwnerInAnyLanguage) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        if (testing_support::ranInItsOwnProcess({{"LANGUAGE", language}, {"LANG", "C.UTF-8"}})) continue;
        testing_support::qtApplication();
        testing_support::PrivateBus bus;
        GObjectPointer<GDBusConnection> service = connectedTo(bus.address());
        const GObjectPointer<GDBusConnection> client = connectedTo(bus.address());
        ASSERT_TRUE(service && client);
        const std::string serviceName = g_dbus_connection_get_unique_name(service.get());
        GVariant* owned = g_dbus_connection_call_sync(
            service.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.example.Calendar", 0U), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        ASSERT_NE(owned, nullptr);
        g_variant_unref(owned);
        const GObjectPointer<GDBusProxy> proxy{g_dbus_proxy_new_sync(
            client.get(),
            static_cast<GDBusProxyFlags>(G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START |
                                         G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES |
                                         G_DBUS_PROXY_FLAGS_DO_NOT_CONNECT_SIGNALS),
            nullptr, "org.example.Calendar", "/calendar", "org.example.Calendar", nullptr, nullptr)};
        ASSERT_TRUE(proxy);
        const std::optional<std::string> connected = edsProxyOwner(proxy.get());
        EXPECT_EQ(connected, serviceName);
        const auto judged = [](GError* error, EdsRequestPath path) {
            const EdsReadFailure failure = readFailure(error, path);
            g_clear_error(&error);
            return failure;
        };

        const EdsReadFailure refused =
            judged(callFailure(client.get(), nullptr, proxy.get()), edsPathThrough(proxy.get(), connected));
        EXPECT_FALSE(refused.serviceLeft) << refused.storeMessage;

        g_dbus_connection_close_sync(service.get(), nullptr, nullptr);
        service.reset();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return edsProxyOwner(proxy.get()) == ""; }));
        GError* refusal = callFailure(client.get(), nullptr, proxy.get());
        ASSERT_NE(refusal, nullptr);
        // GLib's own words for the refusal are those of the language asked for.
        EXPECT_EQ(std::string(refusal->message).find(" without an owner") == std::string::npos,
                  std::string(language) == "de")
            << refusal->message;
        const EdsReadFailure ended = judged(refusal, edsPathThrough(proxy.get(), connected));
        EXPECT_TRUE(ended.serviceLeft) << ended.storeMessage;
        EXPECT_EQ(ended.reason, "the calendar service did not answer");

        const EdsReadFailure endedConnection =
            judged(callFailure(client.get(), serviceName.c_str()), EdsRequestPath::throughClient);
        EXPECT_TRUE(endedConnection.serviceLeft) << endedConnection.storeMessage;

        const EdsReadFailure notOffered =
            judged(callFailure(client.get(), "org.example.Absent"), EdsRequestPath::connecting);
        EXPECT_FALSE(notOffered.serviceLeft) << notOffered.storeMessage;
        EXPECT_EQ(notOffered.reason, "the calendar service could not be started");
    }
}

struct UnreachableCase {
    const char* name;
    ESourceCredentialsReason reason;
    // The store's message; none when it gave no error.
    const char* message;
    const char* plain;
};

class EdsUnreachableFailureTest : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(EdsUnreachableFailureTest, SaysPlainlyWhyTheServerWasNotReached) {
    GError* error = GetParam().message != nullptr
                        ? g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, GetParam().message)
                        : nullptr;
    const EdsReadFailure failure = unreachableFailure(GetParam().reason, error);
    g_clear_error(&error);
    EXPECT_EQ(failure.reason, GetParam().plain);
    EXPECT_EQ(failure.storeMessage, GetParam().message != nullptr ? GetParam().message : "");
}

INSTANTIATE_TEST_SUITE_P(Unreachable, EdsUnreachableFailureTest,
                         ::testing::Values(UnreachableCase{"connectionRefused", E_SOURCE_CREDENTIALS_REASON_ERROR,
                                                           "Could not connect to 127.0.0.1: Connection refused",
                                                           "its server could not be reached"},
                                           UnreachableCase{"rejected", E_SOURCE_CREDENTIALS_REASON_REJECTED,
                                                           "Unauthorized", "its server asks to sign in"},
                                           UnreachableCase{"required", E_SOURCE_CREDENTIALS_REASON_REQUIRED, nullptr,
                                                           "its server asks to sign in"}),
                         testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
