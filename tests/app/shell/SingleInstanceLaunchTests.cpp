// A launch's waits for other copies' ends, on the clock, against a copy played by a channel of this process
// and listed as another process's: each wait is looked at every 50 ms until it has come or its time is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/shell/BrandConfig.h"
#include "app/shell/BuildNumber.h"
#include "app/shell/InstanceChannel.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/SingleInstanceLaunch.h"
#include "core/time/ManualTimeSource.h"
#include "platform/files/FileDescriptor.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::LogLine;

// This program's build, with an offset, as a build text.
QString build(int offset) {
    return QString::number(BuildNumber::parse(BrandConfig::build()) + offset);
}

class SingleInstanceLaunchTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        ASSERT_TRUE(InstanceProtocol::preparePrivateDirectory(directory));
    }

    std::unique_ptr<SingleInstanceLaunch> begin() {
        auto launch = std::make_unique<SingleInstanceLaunch>(
            directory, time, SingleInstanceLaunch::RequestedPlay::none,
            SingleInstanceLaunch::Outcome{.proceed = [this] { ++proceeded; },
                                          .quit = [this](int status) { quitWith = status; }});
        launch->begin();
        return launch;
    }

    void advance(Duration by) {
        for (Duration step; step < by; step = step + Duration::milliseconds(50)) {
            time.advance(Duration::milliseconds(50));
        }
    }

    // The other copy, of the given build.
    std::unique_ptr<InstanceChannel> otherCopy(const QString& build) {
        auto channel = std::make_unique<InstanceChannel>(directory, build);
        std::filesystem::create_symlink(channel->socketPath().toStdString(), directory / "2000000000.socket");
        return channel;
    }

    bool decided() const { return proceeded > 0 || quitWith; }

    testing_support::ScratchFolder folder;
    std::filesystem::path directory = folder / "com.nimbrel.app";
    ManualTimeSource time;
    int proceeded = 0;
    std::optional<int> quitWith;
};

TEST_F(SingleInstanceLaunchTest, ProceedsAtTheFirstLookThatFindsTheOlderCopyGone) {
    auto older = otherCopy(build(-1));
    testing_support::LogCapture log;
    const auto launch = begin();
    advance(Duration::seconds(1));
    EXPECT_FALSE(decided()) << "it went on while the older copy runs";

    older.reset();
    time.advance(Duration::milliseconds(49));
    EXPECT_FALSE(decided());
    time.advance(Duration::milliseconds(1));
    EXPECT_EQ(proceeded, 1);
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{QtInfoMsg, "com.nimbrel.app.app",
                                                  "newer Nimbrel build=" + build(0).toStdString() +
                                                      " requested older instance termination"}}));
}

TEST_F(SingleInstanceLaunchTest, ProceedsOnceTheHandOverIsUpWhenTheOlderCopyStaysAndSaysSo) {
    const auto stubborn = otherCopy(build(-1));
    testing_support::LogCapture log;
    const auto launch = begin();
    advance(SingleInstanceLaunch::handOverTimeout - Duration::milliseconds(50));
    EXPECT_FALSE(decided());
    advance(Duration::milliseconds(50));
    EXPECT_EQ(proceeded, 1);
    EXPECT_EQ(log.lines().back(),
              (LogLine{QtInfoMsg, "com.nimbrel.app.app", "other instance did not exit within takeover timeout"}));
}

// A copy as new as this one told it that its end has begun: this launch waits for that end and then checks
// again, and runs where nothing runs any more; where the end does not come, it does not run beside it.
TEST_F(SingleInstanceLaunchTest, WaitsForTheEndOfACopyThatIsEndingAndChecksAgain) {
    auto ending = otherCopy(build(0));
    ending->markEnding();
    const auto launch = begin();
    advance(Duration::seconds(1));
    EXPECT_FALSE(decided());

    ending.reset();
    advance(Duration::milliseconds(100));
    EXPECT_EQ(proceeded, 1);
    EXPECT_FALSE(quitWith);
}

TEST_F(SingleInstanceLaunchTest, EndsWhenACopyThatIsEndingStaysPastTheHandOver) {
    const auto ending = otherCopy(build(0));
    ending->markEnding();
    const auto launch = begin();
    advance(SingleInstanceLaunch::handOverTimeout - Duration::milliseconds(50));
    EXPECT_FALSE(decided());
    advance(Duration::milliseconds(50));
    EXPECT_EQ(quitWith, SingleInstanceLaunch::alreadyRunningStatus);
    EXPECT_EQ(proceeded, 0);
}

struct GoneCopyCase {
    const char* name;
    // The request while which the copy goes.
    QByteArray request;
};

void PrintTo(const GoneCopyCase& row, std::ostream* out) {
    *out << row.name;
}

class CopyGoneWhileAskedTest : public SingleInstanceLaunchTest, public testing::WithParamInterface<GoneCopyCase> {};

// A copy as new as this one that dies (killed, or crashed in its start) while this launch waits for its
// answer, leaving its socket: the launch takes the closed connection neither for a copy that does not
// answer nor for one that came forward; it checks again, removes the socket and runs.
TEST_P(CopyGoneWhileAskedTest, RunsInsteadOfTheCopyThatWentAndRemovesItsSocket) {
    const std::string path = InstanceProtocol::socketPath(directory, 2'000'000'000).toStdString();
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener.get(), 4), 0);
    std::thread dying([&, listener = std::move(listener)]() mutable {
        const FileDescriptor connection(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        std::string asked;
        const auto readUntil = [&](const QByteArray& request) {
            std::array<char, 64> chunk{};
            while (!asked.ends_with(request.toStdString())) {
                const auto count = ::recv(connection.get(), chunk.data(), chunk.size(), 0);
                if (count <= 0) return;
                asked.append(chunk.data(), static_cast<std::size_t>(count));
            }
        };
        readUntil(InstanceProtocol::buildRequest);
        if (GetParam().request != InstanceProtocol::buildRequest) {
            const std::string answer = build(0).toStdString() + '\n';
            ::send(connection.get(), answer.data(), answer.size(), MSG_NOSIGNAL);
            readUntil(GetParam().request);
        }
        listener.close();
    });
    testing_support::LogCapture log;
    const auto launch = begin();
    dying.join();
    advance(Duration::milliseconds(100));
    EXPECT_EQ(quitWith, std::nullopt) << "it took the copy that went for one that runs";
    EXPECT_EQ(proceeded, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::ranges::any_of(log.lines(), [](const LogLine& line) {
        return line.message.find("(process 2000000000) closed the connection unanswered") != std::string::npos;
    }));
}

INSTANTIATE_TEST_SUITE_P(Requests, CopyGoneWhileAskedTest,
                         testing::Values(GoneCopyCase{"AskedItsBuild", InstanceProtocol::buildRequest},
                                         GoneCopyCase{"AskedToComeForward", InstanceProtocol::activateRequest}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SingleInstanceLaunchTest, ALaunchThatGoesWhileItWaitsDecidesNothing) {
    const auto stubborn = otherCopy(build(-1));
    auto launch = begin();
    launch.reset();
    advance(SingleInstanceLaunch::handOverTimeout + Duration::seconds(1));
    EXPECT_FALSE(decided());
}

}  // namespace
}  // namespace nimbrel
