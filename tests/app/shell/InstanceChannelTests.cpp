// The channel of a running copy while its main thread is busy, and under peers that misbehave: floods,
// idle connections, crowds of quiet connections and a process out of file descriptors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/shell/InstanceChannel.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/RunningCopy.h"
#include "app/shell/SingleInstanceCoordinator.h"
#include "app/shell/SingleInstanceVerdict.h"
#include "platform/files/FileDescriptor.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/DescriptorExhaustion.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::DescriptorExhaustion;
using testing_support::processEventsUntil;

// Another copy's end of a connection: a raw non-blocking socket.
class PeerClient {
public:
    explicit PeerClient(const QString& path)
        : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.toStdString().copy(address.sun_path, sizeof(address.sun_path) - 1);
        connected_ = ::connect(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }

    bool isConnected() const { return connected_; }

    // Sends all of `bytes` while the channel reads; false when the channel closed the connection first.
    bool send(std::string_view bytes) {
        std::size_t sent = 0;
        bool refused = false;
        processEventsUntil([&] {
            const auto count = ::send(socket_.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count > 0) {
                sent += static_cast<std::size_t>(count);
            } else if (errno != EAGAIN) {
                refused = true;
            }
            return refused || sent == bytes.size();
        });
        return sent == bytes.size();
    }

    // The next answer line without its newline; nothing when none comes.
    std::optional<std::string> answer() {
        std::string received;
        std::optional<std::string> line;
        processEventsUntil(
            [&] {
                char byte = 0;
                auto count = ::recv(socket_.get(), &byte, 1, 0);
                for (; count == 1 && byte != '\n'; count = ::recv(socket_.get(), &byte, 1, 0)) {
                    received += byte;
                }
                if (count == 1) {
                    line = received;
                }
                return line || count == 0 || errno != EAGAIN;
            },
            5000);
        return line;
    }

    // Sends all of a short request at once, without serving this thread's events.
    bool sendAtOnce(std::string_view bytes) {
        return ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Whether the channel has read everything sent on the connection: the bytes this end sent and the
    // channel has not read are its send queue. This thread serves its events meanwhile unless `busy`.
    bool readByChannel(bool busy = false) {
        const auto read = [&] {
            int unread = -1;
            return ::ioctl(socket_.get(), SIOCOUTQ, &unread) == 0 && unread == 0;
        };
        return busy ? testing_support::waitUntil(read) : processEventsUntil(read);
    }

    // Whether an answer has come, looked at without waiting.
    bool hasAnswer() const {
        char byte = 0;
        return ::recv(socket_.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
    }

    // Whether the channel closes the connection within `timeoutMs`, whatever it sent before.
    bool closedByChannel(int timeoutMs = 5000) {
        return processEventsUntil(
            [&] {
                char byte = 0;
                const auto count = ::recv(socket_.get(), &byte, 1, 0);
                return count == 0 || (count < 0 && errno != EAGAIN);
            },
            timeoutMs);
    }

private:
    FileDescriptor socket_;
    bool connected_ = false;
};

class InstanceChannelTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        ASSERT_TRUE(InstanceProtocol::preparePrivateDirectory(directory()));
    }

    std::filesystem::path directory() const { return folder / "com.nimbrel.app"; }

    // A client that asks for the build and gets it.
    bool answersABuildQuery(InstanceChannel& channel) {
        PeerClient client(channel.socketPath());
        return client.isConnected() && client.send(InstanceProtocol::buildRequest.toStdString()) &&
               client.answer() == std::optional<std::string>("42");
    }

    testing_support::ScratchFolder folder;
};

// A copy whose main thread is busy (starting up, most of all) still tells a newcomer its build: one that
// does not answer is taken for a copy that is stopped or hung, beside which the newcomer does not run.
TEST_F(InstanceChannelTest, AnswersBuildQueriesWhileItsMainThreadIsBusy) {
    InstanceChannel channel(directory(), QStringLiteral("42"));
    // Asked with blocking calls: this thread runs no event loop meanwhile.
    const auto copy = RunningCopy::connect(channel.socketPath()).copy;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->buildText().line, "42");
}

TEST_F(InstanceChannelTest, CutsOffALineThatNeverEndsAndStillAnswersOthers) {
    InstanceChannel channel(directory(), QStringLiteral("42"));
    PeerClient flooder(channel.socketPath());
    ASSERT_TRUE(flooder.isConnected());
    EXPECT_FALSE(flooder.send(std::string(4 << 20, 'x'))) << "the channel took the whole flood";
    EXPECT_TRUE(flooder.closedByChannel());
    EXPECT_TRUE(answersABuildQuery(channel));
}

TEST_F(InstanceChannelTest, ClosesAConnectionThatStaysIdleWithoutARequest) {
    InstanceChannelLimits limits;
    limits.eachConnection.idleTime = std::chrono::milliseconds(100);
    InstanceChannel channel(directory(), QStringLiteral("42"), limits);
    PeerClient silent(channel.socketPath());
    PeerClient halfway(channel.socketPath());
    ASSERT_TRUE(halfway.send("bui"));

    EXPECT_TRUE(silent.closedByChannel());
    EXPECT_TRUE(halfway.closedByChannel());
    EXPECT_TRUE(answersABuildQuery(channel));
}

// A newcomer that asked the copy to quit waits for the copy's end by its connection: that connection
// stays open past the idle time, until the channel goes with the copy.
TEST_F(InstanceChannelTest, HoldsTheConnectionThatAskedItToQuitOpenUntilItGoes) {
    InstanceChannelLimits limits;
    limits.eachConnection.idleTime = std::chrono::milliseconds(100);
    auto channel = std::make_unique<InstanceChannel>(directory(), QStringLiteral("42"), limits);
    bool asked = false;
    QObject::connect(channel.get(), &InstanceChannel::terminationRequested, [&] { asked = true; });
    PeerClient newcomer(channel->socketPath());
    ASSERT_TRUE(newcomer.send(InstanceProtocol::terminateRequest.toStdString()));
    ASSERT_TRUE(processEventsUntil([&] { return asked; }));

    EXPECT_FALSE(newcomer.closedByChannel(1000)) << "closed at its idle deadline";
    channel.reset();
    EXPECT_TRUE(newcomer.closedByChannel());
}

// A copy whose end has begun does not come forward, for it is going: the newcomer that asked waits for
// its end by the connection, as one that asked it to quit does, and then runs.
TEST_F(InstanceChannelTest, ACopyWhoseEndBeganRefusesToComeForwardAndHoldsTheConnectionUntilItGoes) {
    InstanceChannelLimits limits;
    limits.eachConnection.idleTime = std::chrono::milliseconds(100);
    auto channel = std::make_unique<InstanceChannel>(directory(), QStringLiteral("42"), limits);
    channel->markStarted();
    int activations = 0;
    QObject::connect(channel.get(), &InstanceChannel::activationRequested, [&] { ++activations; });
    PeerClient running(channel->socketPath());
    ASSERT_TRUE(running.send(InstanceProtocol::activateRequest.toStdString()));
    EXPECT_EQ(running.answer(), "activated");
    EXPECT_EQ(activations, 1);

    channel->markEnding();
    const auto ending = RunningCopy::connect(channel->socketPath()).copy;
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->activate(), RunningCopy::ActivationAnswer::ending);
    EXPECT_FALSE(processEventsUntil([&] { return ending->isTerminated(); }, 1000)) << "closed at its idle deadline";
    EXPECT_EQ(activations, 1);
    channel.reset();
    EXPECT_TRUE(processEventsUntil([&] { return ending->isTerminated(); }));
}

// A pipe that plays the process's end notice: readable once a byte is written to it.
class EndNotice {
public:
    EndNotice() { ::pipe2(ends_.data(), O_CLOEXEC | O_NONBLOCK); }
    ~EndNotice() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    int descriptor() const { return ends_[0]; }
    // The process is asked to end.
    void arrive() { ASSERT_EQ(::write(ends_[1], "x", 1), 1); }

private:
    std::array<int, 2> ends_{-1, -1};
};

// A peer that asks the copy to come forward and then for its build, and waits until the channel has read
// both requests.
bool askToComeForwardAndForTheBuild(PeerClient& newcomer) {
    return newcomer.send((InstanceProtocol::activateRequest + InstanceProtocol::buildRequest).toStdString()) &&
           newcomer.readByChannel();
}

// A copy still starting cannot come forward yet: it answers once it has started, when its main thread
// serves the request; until then it has made no promise that a quit signal could break. The requests sent
// behind it on the connection are answered after it, in their order.
TEST_F(InstanceChannelTest, AnswersARequestToComeForwardDuringItsStartOnceItHasStartedAndThoseBehindItInOrder) {
    EndNotice notice;
    InstanceChannel channel(directory(), QStringLiteral("42"), {}, notice.descriptor());
    int activations = 0;
    QObject::connect(&channel, &InstanceChannel::activationRequested, [&] { ++activations; });
    PeerClient newcomer(channel.socketPath());
    ASSERT_TRUE(askToComeForwardAndForTheBuild(newcomer));

    channel.markStarted();
    EXPECT_EQ(newcomer.answer(), "activated");
    EXPECT_EQ(newcomer.answer(), "42");
    EXPECT_TRUE(processEventsUntil([&] { return activations == 1; }));
}

// Launches made while the copy starts, more than it keeps connections for, some of which leave before
// their answer: the copy comes forward once, when it has started, and answers those still there.
TEST_F(InstanceChannelTest, ManyRequestsToComeForwardDuringItsStartBringItForwardOnce) {
    InstanceChannel channel(directory(), QStringLiteral("42"));
    int activations = 0;
    QObject::connect(&channel, &InstanceChannel::activationRequested, [&] { ++activations; });
    std::vector<std::unique_ptr<PeerClient>> waiting;
    for (int launch = 0; launch < 40; ++launch) {
        auto newcomer = std::make_unique<PeerClient>(channel.socketPath());
        ASSERT_TRUE(newcomer->send(InstanceProtocol::activateRequest.toStdString()) && newcomer->readByChannel());
        if (launch % 10 == 9) {
            waiting.push_back(std::move(newcomer));
        }
    }

    channel.markStarted();
    for (const auto& newcomer : waiting) {
        EXPECT_EQ(newcomer->answer(), "activated");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

// A copy whose main thread is busy or held (this test's thread serves nothing meanwhile) has not come
// forward: it answers that it has only once its main thread has.
TEST_F(InstanceChannelTest, AnswersThatItCameForwardOnlyOnceItsMainThreadHas) {
    InstanceChannel channel(directory(), QStringLiteral("42"));
    channel.markStarted();
    int activations = 0;
    QObject::connect(&channel, &InstanceChannel::activationRequested, [&] { ++activations; });
    PeerClient newcomer(channel.socketPath());
    ASSERT_TRUE(newcomer.sendAtOnce(InstanceProtocol::activateRequest.toStdString()));
    ASSERT_TRUE(newcomer.readByChannel(true));
    // Answered by the channel's thread after it has handled the request above.
    const auto other = RunningCopy::connect(channel.socketPath()).copy;
    ASSERT_TRUE(other);
    ASSERT_EQ(other->buildText().line, "42");
    EXPECT_FALSE(newcomer.hasAnswer()) << "answered before the main thread came forward";
    EXPECT_EQ(activations, 0);

    EXPECT_EQ(newcomer.answer(), "activated");
    EXPECT_EQ(activations, 1);
}

// Launches that ask while the copy's main thread has not served the first request yet (this test's thread
// serves nothing meanwhile) bring it forward once, and are all answered then.
TEST_F(InstanceChannelTest, RequestsToComeForwardWhileTheMainThreadIsBusyBringItForwardOnce) {
    InstanceChannel channel(directory(), QStringLiteral("42"));
    channel.markStarted();
    int activations = 0;
    QObject::connect(&channel, &InstanceChannel::activationRequested, [&] { ++activations; });
    std::vector<std::unique_ptr<PeerClient>> launches;
    for (int launch = 0; launch < 3; ++launch) {
        launches.push_back(std::make_unique<PeerClient>(channel.socketPath()));
        ASSERT_TRUE(launches.back()->sendAtOnce(InstanceProtocol::activateRequest.toStdString()));
        ASSERT_TRUE(launches.back()->readByChannel(true));
    }
    for (const auto& launch : launches) {
        EXPECT_EQ(launch->answer(), "activated");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

// A launch made now, in a process of its own, that asks the copy at `path` to come forward; it ends with
// status 0 once it is answered "activated".
pid_t launchAskingToComeForward(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.toStdString().copy(address.sun_path, sizeof(address.sun_path) - 1);
    const std::string request = InstanceProtocol::activateRequest.toStdString();
    const std::string activated = InstanceProtocol::activatedAnswer.toStdString();
    const pid_t launch = ::fork();
    if (launch == 0) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        std::array<char, 64> answer{};
        std::size_t received = 0;
        if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            ::write(client, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            for (ssize_t count = 1; count > 0 && received < activated.size();) {
                count = ::read(client, answer.data() + received, activated.size() - received);
                received += count > 0 ? static_cast<std::size_t>(count) : 0;
            }
        }
        ::_exit(std::string_view(answer.data(), received) == activated ? 0 : 1);
    }
    return launch;
}

// A launch made before the copy came forward, that asks only afterwards (launches made together reach
// their checks over seconds on a loaded machine), was served by that coming forward; a launch made
// afterwards brings the copy forward again.
TEST_F(InstanceChannelTest, ALaunchMadeBeforeTheCopyCameForwardIsServedByItAndALaterOneIsNot) {
    InstanceChannel channel(directory(), QStringLiteral("42"));
    channel.markStarted();
    int activations = 0;
    QObject::connect(&channel, &InstanceChannel::activationRequested, [&] { ++activations; });
    PeerClient first(channel.socketPath());
    ASSERT_TRUE(first.send(InstanceProtocol::activateRequest.toStdString()));
    EXPECT_EQ(first.answer(), "activated");
    ASSERT_EQ(activations, 1);

    // This test's process began before the copy came forward.
    const auto late = RunningCopy::connect(channel.socketPath()).copy;
    ASSERT_TRUE(late);
    EXPECT_EQ(late->activate(), RunningCopy::ActivationAnswer::activated);
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1) << "a launch the coming forward served brought the copy forward again";

    const pid_t later = launchAskingToComeForward(channel.socketPath());
    ASSERT_GT(later, 0);
    int status = -1;
    bool ended = false;
    EXPECT_TRUE(processEventsUntil([&] {
        ended = ended || ::waitpid(later, &status, WNOHANG) == later;
        return ended && activations > 1;
    })) << "a launch made after the copy came forward did not bring it forward";
    EXPECT_EQ(activations, 2);
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "its answer was not \"activated\"";
}

// Peers that ask the copy to quit over and over, while its main thread serves nothing (this test's thread
// does not), ask the main thread once: a flood of requests queues nothing there.
TEST_F(InstanceChannelTest, RequestsToQuitWhileTheMainThreadIsBusyAskItOnce) {
    InstanceChannel channel(directory(), QStringLiteral("42"));
    channel.markStarted();
    int terminations = 0;
    QObject::connect(&channel, &InstanceChannel::terminationRequested, [&] { ++terminations; });
    std::vector<std::unique_ptr<RunningCopy>> peers;
    for (int peer = 0; peer < 3; ++peer) {
        peers.push_back(RunningCopy::connect(channel.socketPath()).copy);
        ASSERT_TRUE(peers.back());
        for (int request = 0; request < 50; ++request) {
            peers.back()->requestTermination();
        }
        // Answered after the requests before it.
        EXPECT_EQ(peers.back()->buildText().line, "42");
    }
    EXPECT_TRUE(processEventsUntil([&] { return terminations > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(terminations, 1);
}

// The moment the process is asked to end, or its end begins otherwise, a request to come forward is
// refused, the one that waited for the start too, also while the main thread has not served the signal
// (this test's thread serves nothing meanwhile): the newcomer waits for the end and runs.
struct EndDuringTheStartCase {
    const char* name;
    bool startedFirst;
    // Else by a call, on the main thread.
    bool byNotice;
    bool beforeTheRequest;
};

void PrintTo(const EndDuringTheStartCase& row, std::ostream* out) {
    *out << row.name;
}

class EndDuringTheStartTest : public InstanceChannelTest, public testing::WithParamInterface<EndDuringTheStartCase> {};

TEST_P(EndDuringTheStartTest, RefusesToComeForwardAndHoldsTheConnectionUntilItGoes) {
    const EndDuringTheStartCase& row = GetParam();
    EndNotice notice;
    InstanceChannelLimits limits;
    limits.eachConnection.idleTime = std::chrono::milliseconds(100);
    auto channel = std::make_unique<InstanceChannel>(directory(), QStringLiteral("42"), limits, notice.descriptor());
    int activations = 0;
    QObject::connect(channel.get(), &InstanceChannel::activationRequested, [&] { ++activations; });
    if (row.startedFirst) {
        channel->markStarted();
    }
    const auto endBegins = [&] {
        if (row.byNotice) {
            notice.arrive();
        } else {
            channel->markEnding();
        }
    };
    PeerClient newcomer(channel->socketPath());

    if (row.beforeTheRequest) {
        endBegins();
    }
    ASSERT_TRUE(askToComeForwardAndForTheBuild(newcomer));
    if (!row.beforeTheRequest) {
        endBegins();
    }
    EXPECT_EQ(newcomer.answer(), "ending");
    EXPECT_EQ(newcomer.answer(), "42");
    channel->markStarted();
    EXPECT_FALSE(newcomer.closedByChannel(1000)) << "closed at its idle deadline";
    EXPECT_EQ(activations, 0);
    channel.reset();
    EXPECT_TRUE(newcomer.closedByChannel());
}

INSTANTIATE_TEST_SUITE_P(Ends, EndDuringTheStartTest,
                         testing::Values(EndDuringTheStartCase{"signalledWhileTheRequestWaits", false, true, false},
                                         EndDuringTheStartCase{"endingWhileTheRequestWaits", false, false, false},
                                         EndDuringTheStartCase{"signalledBeforeTheRequest", false, true, true},
                                         EndDuringTheStartCase{"signalledOnceStarted", true, true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// A newcomer waits for the answer of a copy still starting, whose start outlasts the patience it has for
// a build query, and learns that the copy ends.
TEST_F(InstanceChannelTest, ANewcomerWaitsForTheAnswerOfACopyStillStarting) {
    InstanceChannel channel(directory(), QStringLiteral("42"));
    const auto starting = RunningCopy::connect(channel.socketPath()).copy;
    ASSERT_TRUE(starting);
    auto cameForward = std::async(std::launch::async, [&] { return starting->activate(); });
    EXPECT_EQ(cameForward.wait_for(std::chrono::seconds(2)), std::future_status::timeout) << "it gave up waiting";

    channel.markEnding();
    EXPECT_EQ(cameForward.get(), RunningCopy::ActivationAnswer::ending);
}

// Quiet peers that fill every place cannot keep a newcomer from its answer: the one quiet the longest
// makes room.
TEST_F(InstanceChannelTest, ANewConnectionBeyondTheLimitTakesThePlaceOfTheOneQuietTheLongest) {
    InstanceChannelLimits limits;
    limits.openConnections = 2;
    InstanceChannel channel(directory(), QStringLiteral("42"), limits);
    PeerClient quiet(channel.socketPath());
    PeerClient asking(channel.socketPath());
    ASSERT_TRUE(asking.send(InstanceProtocol::buildRequest.toStdString()));
    ASSERT_EQ(asking.answer(), "42");

    PeerClient newcomer(channel.socketPath());
    ASSERT_TRUE(newcomer.send(InstanceProtocol::buildRequest.toStdString()));
    EXPECT_EQ(newcomer.answer(), "42");
    EXPECT_TRUE(quiet.closedByChannel());
    ASSERT_TRUE(asking.send(InstanceProtocol::buildRequest.toStdString()));
    EXPECT_EQ(asking.answer(), "42") << "the peer that asked last keeps its place";
}

// A peer that waits on the copy, for the answer to a request to come forward during the start or for the end
// of a copy it asked to quit, is not quiet: the newer quiet peer makes room, and the waiting ones keep their
// places (a newcomer would take a closed connection for an answer).
TEST_F(InstanceChannelTest, PeersThatWaitOnTheCopyKeepTheirPlacesBeyondTheLimit) {
    InstanceChannelLimits limits;
    limits.openConnections = 3;
    InstanceChannel channel(directory(), QStringLiteral("42"), limits);
    PeerClient waitingForTheStart(channel.socketPath());
    ASSERT_TRUE(waitingForTheStart.send(InstanceProtocol::activateRequest.toStdString()));
    ASSERT_TRUE(waitingForTheStart.readByChannel());
    PeerClient waitingForTheEnd(channel.socketPath());
    ASSERT_TRUE(waitingForTheEnd.send(InstanceProtocol::terminateRequest.toStdString()));
    ASSERT_TRUE(waitingForTheEnd.readByChannel());
    PeerClient quiet(channel.socketPath());

    PeerClient newcomer(channel.socketPath());
    ASSERT_TRUE(newcomer.send(InstanceProtocol::buildRequest.toStdString()));
    EXPECT_EQ(newcomer.answer(), "42");
    EXPECT_TRUE(quiet.closedByChannel());
    channel.markStarted();
    EXPECT_EQ(waitingForTheStart.answer(), "activated");
    EXPECT_FALSE(waitingForTheEnd.closedByChannel(1000));
}

TEST_F(InstanceChannelTest, KeepsListeningWhenTheProcessRunsOutOfDescriptors) {
    testing_support::LogCapture log;
    InstanceChannel channel(directory(), QStringLiteral("42"));
    std::optional<PeerClient> late;
    {
        DescriptorExhaustion exhaustion;
        // The peer's socket takes the one free descriptor: the channel has none left to take it with.
        exhaustion.leaveOneFree();
        late.emplace(channel.socketPath());
        ASSERT_TRUE(late->isConnected()) << "waits in the backlog until the channel takes it";
        // The channel tries again and again while no descriptor is free.
        processEventsUntil([] { return false; }, 500);
    }
    EXPECT_EQ(std::filesystem::status(channel.socketPath().toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "still there, for the user only";
    ASSERT_TRUE(late->send(InstanceProtocol::buildRequest.toStdString()));
    EXPECT_EQ(late->answer(), "42");
    EXPECT_TRUE(answersABuildQuery(channel));
    const auto failures = std::ranges::count_if(log.lines(), [](const auto& line) {
        return line.message.starts_with("instance socket cannot take a connection");
    });
    EXPECT_EQ(failures, 1) << "one line per run of failures";
}

// A socket at `path` of a peer that listens with `backlog` but takes connections only when it chooses.
FileDescriptor listenerAt(const std::string& path, int backlog) {
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener.get(), backlog) != 0) {
        return {};
    }
    return listener;
}

// A peer that answers a build query one byte every tenth of a second, never ending the line, is
// given up on: the newcomer does not wait again after each byte.
TEST_F(InstanceChannelTest, AnAnswerTrickledByteByByteIsGivenUpOnAtItsDeadline) {
    const std::string path = (directory() / "trickle").string();
    const FileDescriptor listener = listenerAt(path, 1);
    ASSERT_TRUE(listener.isValid());
    std::atomic<bool> droppedByNewcomer = false;
    std::thread peer([&] {
        const FileDescriptor connection(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        // Trickles until the newcomer hangs up, short of a full line buffer (which would end the wait too).
        for (qsizetype byte = 0; byte + 1 < InstanceProtocol::maxLineLength && !droppedByNewcomer; ++byte) {
            droppedByNewcomer = ::send(connection.get(), "4", 1, MSG_NOSIGNAL) != 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    auto copy = RunningCopy::connect(QString::fromStdString(path)).copy;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->buildText().kind, RunningCopy::Answer::Kind::none);
    copy.reset();
    peer.join();
    EXPECT_TRUE(droppedByNewcomer) << "the newcomer waited out the whole trickle";
}

// A copy that takes no connection, its backlog full (stopped, its queue filled by the launches that gave up
// on it), is given up on within the newcomer's patience as a copy that does not answer, and its socket is
// left in place: only a socket nobody listens on is removed.
TEST_F(InstanceChannelTest, ACopyWhoseBacklogStaysFullCountsAsNotAnsweringAndKeepsItsSocket) {
    constexpr pid_t stopped = 2'000'000'000;
    const QString path = InstanceProtocol::socketPath(directory(), stopped);
    const FileDescriptor listener = listenerAt(path.toStdString(), 0);
    ASSERT_TRUE(listener.isValid());
    PeerClient first(path);
    ASSERT_TRUE(first.isConnected()) << "the backlog takes one";

    const auto askedAt = std::chrono::steady_clock::now();
    const RunningCopy::Reached reached = RunningCopy::connect(path);
    EXPECT_LT(std::chrono::steady_clock::now() - askedAt, std::chrono::seconds(30)) << "the newcomer waited on";
    EXPECT_EQ(reached.copy, nullptr);
    EXPECT_TRUE(reached.unanswered);
    const SingleInstanceVerdict verdict = SingleInstanceCoordinator::check(directory(), QStringLiteral("42"));
    EXPECT_EQ(verdict.kind, SingleInstanceVerdict::Kind::unanswered);
    EXPECT_EQ(verdict.runningCopy, stopped);
    EXPECT_TRUE(std::filesystem::exists(path.toStdString()));
}

}  // namespace
}  // namespace nimbrel
