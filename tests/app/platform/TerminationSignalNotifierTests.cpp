#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/unix/TerminationSignalNotifier.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using testing_support::qtApplication;

TEST(TerminationSignalNotifier, TurnsEachQuitRequestIntoOneSignalOnTheLoop) {
    qtApplication();
    TerminationSignalNotifier notifier;
    std::vector<int> received;
    QObject::connect(&notifier, &TerminationSignalNotifier::terminationRequested,
                     [&](int signalNumber) { received.push_back(signalNumber); });

    const std::vector<int> sent{SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    for (const int signalNumber : sent) {
        std::raise(signalNumber);
    }
    EXPECT_TRUE(received.empty()) << "delivered from the event loop, not the handler";
    ASSERT_TRUE(processEventsUntil([&] { return received.size() == sent.size(); }));
    EXPECT_EQ(received, sent);
}

TEST(TerminationSignalNotifier, LeavesQuitRequestsAndBrokenPipesIgnoredWhenDestroyed) {
    qtApplication();
    { TerminationSignalNotifier notifier; }
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        struct sigaction current {};
        sigaction(signalNumber, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_IGN) << signalNumber;
    }
}

}  // namespace
}  // namespace nimbrel
