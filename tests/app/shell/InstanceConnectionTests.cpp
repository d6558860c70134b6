// One connection of another copy, on a socket pair: what the peer asked before it stopped reading is
// still done.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include <sys/socket.h>
#include <QByteArray>

#include "app/shell/InstanceConnection.h"
#include "app/shell/InstanceProtocol.h"
#include "platform/files/FileDescriptor.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// A newcomer that gave up waiting for the build and asked the copy to quit before it closed its end: the
// build answer cannot be delivered, the quit request is carried out all the same.
TEST(InstanceConnectionTest, CarriesOutTheRequestsOfAPeerThatLeftBeforeItsAnswer) {
    testing_support::qtApplication();
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends.data()), 0);
    FileDescriptor copyEnd(ends[0]);
    FileDescriptor newcomerEnd(ends[1]);
    const QByteArray requests = InstanceProtocol::buildRequest + InstanceProtocol::terminateRequest;
    ASSERT_EQ(::send(newcomerEnd.get(), requests.constData(), static_cast<std::size_t>(requests.size()), 0),
              requests.size());
    newcomerEnd.close();

    std::vector<QByteArray> handled;
    InstanceConnection connection(
        std::move(copyEnd), {},
        [&](InstanceConnection&, const QByteArray& line) -> std::optional<InstanceConnection::Answer> {
            handled.push_back(line);
            return InstanceConnection::Answer{
                .bytes = line == InstanceProtocol::buildRequest ? QByteArrayLiteral("42\n") : QByteArray(),
                .holdOpen = false};
        });
    bool closed = false;
    QObject::connect(&connection, &InstanceConnection::closed, [&] { closed = true; });

    ASSERT_TRUE(testing_support::processEventsUntil([&] { return closed; }));
    EXPECT_EQ(handled, (std::vector{InstanceProtocol::buildRequest, InstanceProtocol::terminateRequest}));
}

}  // namespace
}  // namespace nimbrel
