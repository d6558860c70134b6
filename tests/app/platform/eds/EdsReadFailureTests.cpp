// Why the store could not answer a request, and whether its service left the request unanswered: the bus's
// own answers for a service that ended, and the refusal of a client whose service's name has lost its owner.
// The pages get a short phrase of the program's own, never the store's text (which may quote a file's whole
// path); the log gets the store's message whole.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include "platform/eds/EdsReadFailure.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

struct ReadFailureCase {
    const char* name;
    GQuark (*domain)();
    int code;
    const char* message;
    bool serviceLeft;
    const char* reason;
};

class EdsReadFailureTest : public ::testing::TestWithParam<ReadFailureCase> {};

TEST_P(EdsReadFailureTest, SaysPlainlyWhyAndWhetherTheServiceLeftTheRequestUnanswered) {
    GError* error = g_error_new_literal(GetParam().domain(), GetParam().code, GetParam().message);
    const EdsReadFailure failure = readFailure(error);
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
                        true, "the calendar service did not answer"},
        ReadFailureCase{"endedConnection", busErrors, G_DBUS_ERROR_SERVICE_UNKNOWN,
                        "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name :1.42 was not provided by "
                        "any .service files",
                        true, "the calendar service did not answer"},
        ReadFailureCase{"proxyWithoutOwner", ioErrors, G_IO_ERROR_FAILED,
                        "Cannot invoke method; proxy is for the well-known name org.gnome.evolution.dataserver."
                        "Calendar8 without an owner, and proxy was constructed with the "
                        "G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START flag",
                        true, "the calendar service did not answer"},
        ReadFailureCase{"serviceNotOffered", busErrors, G_DBUS_ERROR_SERVICE_UNKNOWN,
                        "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name org.gnome.evolution."
                        "dataserver.Calendar8 was not provided by any .service files",
                        false, "the calendar service could not be started"},
        ReadFailureCase{"refused", ioErrors, G_IO_ERROR_FAILED, "Invalid query: (no-such-question)", false,
                        "the calendar store reported an error"},
        ReadFailureCase{"unparsableFile", clientErrors, E_CLIENT_ERROR_OTHER_ERROR,
                        "Unable to connect to “Work”: Cannot open calendar: Cannot parse ISC file "
                        "“/home/someone/.local/share/evolution/calendar/5663d5624805c80a2e120f54fe45d3128c74e5fd/"
                        "calendar.ics”",
                        false, "the calendar store reported an error"}),
    testing_support::CaseName());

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
