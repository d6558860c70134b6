#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/TerminationSignalNotifier.h"
#include "tests/app/platform/QtTestApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using testing_support::qtApplication;

TEST(TerminationSignalNotifier, TurnsInterruptAndTerminateIntoOneSignalEachOnTheLoop) {
    qtApplication();
    TerminationSignalNotifier notifier;
    std::vector<int> received;
    QObject::connect(&notifier, &TerminationSignalNotifier::terminationRequested,
                     [&](int signalNumber) { received.push_back(signalNumber); });

    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_TRUE(received.empty()) << "delivered from the event loop, not the handler";
    ASSERT_TRUE(processEventsUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
}

TEST(TerminationSignalNotifier, RestoresTheDefaultDispositionsWhenDestroyed) {
    qtApplication();
    { TerminationSignalNotifier notifier; }
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        sigaction(signalNumber, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << signalNumber;
    }
}

}  // namespace
}  // namespace nimbrel
