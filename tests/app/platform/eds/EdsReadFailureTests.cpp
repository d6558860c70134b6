// Why the store could not answer a request, and whether its service left the request unanswered: the bus's
// own answers for a service that ended, and the refusal of a client whose service's name has lost its owner.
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

TEST_P(EdsReadFailureTest, SaysWhetherTheServiceLeftTheRequestUnanswered) {
    GError* error = g_error_new_literal(GetParam().domain(), GetParam().code, GetParam().message);
    const EdsReadFailure failure = readFailure(error);
    g_error_free(error);
    EXPECT_EQ(failure.serviceLeft, GetParam().serviceLeft);
    EXPECT_EQ(failure.reason, GetParam().reason);
}

GQuark busErrors() {
    return G_DBUS_ERROR;
}

GQuark ioErrors() {
    return G_IO_ERROR;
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
                        "Invalid query: (no-such-question)"}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
