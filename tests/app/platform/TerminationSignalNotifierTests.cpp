/*
 * Raises real termination signals in the test process and checks that the notifier hands them on
 * from the Qt event loop, with their number and whether the process sent them itself. A poll of
 * the request notice shows that an arrival can be seen before the loop runs. The second test reads
 * the signal dispositions left behind once the notifier is gone.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <poll.h>
#include <QCoreApplication>
#include <QProcess>

#include "platform/unix/TerminationSignalNotifier.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using testing_support::qtApplication;

TEST(TerminationSignalNotifier, TurnsEachQuitRequestIntoOneSignalOnTheLoop) {
    qtApplication();
    // The notifier must exist before the first raise, since the default action of these signals
    // ends the process.
    TerminationSignalNotifier notifier;
    std::vector<int> received;
    std::vector<bool> fromWithin;
    QObject::connect(&notifier, &TerminationSignalNotifier::terminationRequested,
                     [&](int signalNumber, bool sentFromWithin) {
                         received.push_back(signalNumber);
                         fromWithin.push_back(sentFromWithin);
                     });

    const std::vector<int> sent{SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    for (const int signalNumber : sent) {
        std::raise(signalNumber);
    }
    EXPECT_TRUE(received.empty()) << "delivered from the event loop, not the handler";
    // Another thread learns of the request from its arrival on, before the loop has served it.
    pollfd notice{.fd = TerminationSignalNotifier::requestNotice(), .events = POLLIN, .revents = 0};
    // With a timeout of 0 poll returns at once, so a result of 1 means that the descriptor was
    // readable already.
    EXPECT_EQ(::poll(&notice, 1, 0), 1);
    ASSERT_TRUE(processEventsUntil([&] { return received.size() == sent.size(); }));
    EXPECT_EQ(received, sent);
    EXPECT_EQ(fromWithin, std::vector<bool>(sent.size(), true));

    // Another process's request is told apart from the process's own.
    ASSERT_EQ(QProcess::execute(QStringLiteral("kill"),
                                {QStringLiteral("-TERM"), QString::number(QCoreApplication::applicationPid())}),
              0);
    ASSERT_TRUE(processEventsUntil([&] { return received.size() == sent.size() + 1; }));
    EXPECT_EQ(received.back(), SIGTERM);
    EXPECT_FALSE(fromWithin.back());
}

TEST(TerminationSignalNotifier, LeavesQuitRequestsAndBrokenPipesIgnoredWhenDestroyed) {
    qtApplication();
    { TerminationSignalNotifier notifier; }
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        struct sigaction current {};
        // With a null new action, sigaction only reads the current disposition.
        sigaction(signalNumber, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_IGN) << signalNumber;
    }
}

}  // namespace
}  // namespace nimbrel
