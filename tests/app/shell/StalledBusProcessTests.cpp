// A desktop run whose buses do not answer as it starts, their daemons stopped as on a machine too busy to run
// them: the island is drawn at once, Qt's accessibility bridge takes the accessibility bus the display announces,
// and the program follows the services of each bus once it answers. A session bus that goes as the program
// connects to it, or just as Qt's connection to it is made, is the session's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <csignal>
#include <cstdint>
#include <cstdlib>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <xcb/xcb.h>

#include "tests/support/ConditionWait.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestMprisPlayer.h"
#include "tests/support/VanishingBusServer.h"
#include "tests/support/XvfbServer.h"

namespace nimbrel {
namespace {

using testing_support::conditionDeadlineMs;
using testing_support::processEventsUntil;

// The island's first paint (the program's start steps, on standard error).
constexpr const char* firstPaint = " first paint\n";

// An accessibility bus the display announces (its root window's AT_SPI_BUS, as the bus's launcher sets it), for
// as long as the object lives: the server forgets it once its last client has gone.
class AnnouncedAccessibilityBus {
public:
    AnnouncedAccessibilityBus(const std::string& display, const std::string& address)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const char name[] = "AT_SPI_BUS";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (!atom) return;
        const xcb_void_cookie_t change =
            xcb_change_property_checked(connection_, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_STRING, 8,
                                        static_cast<std::uint32_t>(address.size()), address.data());
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection_, change),
                                                                               &std::free);
        announced_ = !error;
    }
    ~AnnouncedAccessibilityBus() { xcb_disconnect(connection_); }
    AnnouncedAccessibilityBus(const AnnouncedAccessibilityBus&) = delete;
    AnnouncedAccessibilityBus& operator=(const AnnouncedAccessibilityBus&) = delete;

    bool announced() const { return announced_; }

private:
    xcb_connection_t* connection_;
    bool announced_ = false;
};

// How many connections other than `connection` its bus has.
int otherConnections(const QDBusConnection& connection) {
    int others = 0;
    for (const QString& name : connection.interface()->registeredServiceNames().value()) {
        if (name.startsWith(QLatin1Char(':')) && name != connection.baseService()) ++others;
    }
    return others;
}

class StalledBusProgramTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        ASSERT_TRUE(std::filesystem::exists(testing_support::programPath())) << "build the nimbrel target first";
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(conditionDeadlineMs);
        }
    }

    // Whether the program logs `text` within the deadline, what it logs gathered in `log`.
    bool logs(const std::string& text, int deadlineMs = conditionDeadlineMs) {
        return processEventsUntil(
            [&] {
                log += program.readAllStandardError().toStdString();
                return log.find(text) != std::string::npos;
            },
            deadlineMs);
    }

    // The environment of a desktop run on `display` ("N" of ":N") with the buses at these addresses.
    QProcessEnvironment desktopEnvironment(const std::string& display, const std::string& sessionBus,
                                           const std::string& systemBus) const {
        auto environment = testing_support::programEnvironmentIn(home.path(), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + display));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(sessionBus));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(systemBus));
        environment.insert(QStringLiteral("NIMBREL_START_STEPS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("NIMBREL_LOG_PRIVATE"), QStringLiteral("1"));
        return environment;
    }

    void start(const QProcessEnvironment& environment) {
        program.setProcessEnvironment(environment);
        program.setProgram(QString::fromStdString(testing_support::programPath().string()));
        program.start();
    }

    testing_support::ScratchFolder home;
    QProcess program;
    std::string log;
};

TEST_F(StalledBusProgramTest, DrawsTheIslandAtOnceAndFollowsAPlayerOnceTheBusesAnswer) {
    std::string failure;
    const auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    testing_support::PrivateBus sessionBus;
    testing_support::PrivateBus systemBus;
    testing_support::PrivateBus accessibilityBus;
    const AnnouncedAccessibilityBus announcement(":" + xvfb->readyLine(), accessibilityBus.address());
    ASSERT_TRUE(announcement.announced());
    testing_support::TestMprisPlayer player(sessionBus.address(), QStringLiteral("org.mpris.MediaPlayer2.testplayer"));
    ASSERT_TRUE(player.isPresent());
    player.properties = testing_support::harbourLightsPlaying();
    const std::filesystem::path settings = home / "config" / "Nimbrel" / "settings.json";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << R"({"sources": {"appleMusicEnabled": true}})";

    const auto environment = desktopEnvironment(xvfb->readyLine(), sessionBus.address(), systemBus.address());

    auto sessionStopped = std::make_optional<testing_support::PrivateBus::Stopped>(sessionBus);
    auto systemStopped = std::make_optional<testing_support::PrivateBus::Stopped>(systemBus);
    start(environment);
    ASSERT_TRUE(program.waitForStarted(conditionDeadlineMs));
    ASSERT_TRUE(logs(firstPaint)) << log;
    EXPECT_EQ(log.find("bus settled"), std::string::npos) << "a stopped bus answered:\n" << log;
    // Qt's accessibility bridge found the bus the display announces, while the session bus does not answer.
    const QDBusConnection watcher = accessibilityBus.connect(QStringLiteral("accessibility-watcher"));
    EXPECT_TRUE(processEventsUntil([&] { return otherConnections(watcher) > 0; })) << log;

    sessionStopped.reset();
    systemStopped.reset();
    EXPECT_TRUE(logs("session bus settled")) << log;
    EXPECT_TRUE(logs("system bus settled")) << log;
    // The media source asks its players again within its idle pause.
    EXPECT_TRUE(logs("media artwork state=unavailable provider=otherPlayers", 2 * conditionDeadlineMs)) << log;

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(conditionDeadlineMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log;
}

// The session bus answers the program's first connection, and its daemon is gone before Qt connects to it:
// the program ends at once, as when the bus goes later, with the bus never settled as absent.
TEST_F(StalledBusProgramTest, EndsAtOnceWhenTheSessionBusGoesBeforeQtConnects) {
    std::string failure;
    const auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    auto sessionBus = std::make_optional<testing_support::PrivateBus>();
    const testing_support::PrivateBus systemBus;
    auto environment = desktopEnvironment(xvfb->readyLine(), sessionBus->address(), systemBus.address());
    testing_support::preload(environment, QStringLiteral(NIMBREL_HELD_SESSION_BUS_CONNECTION));
    const std::filesystem::path hold = home / "session-bus-held";
    std::ofstream(hold) << "";
    environment.insert(QStringLiteral("NIMBREL_SESSION_BUS_HELD_BY"), QString::fromStdString(hold.string()));

    start(environment);
    ASSERT_TRUE(program.waitForStarted(conditionDeadlineMs));
    ASSERT_TRUE(processEventsUntil([&] { return std::filesystem::exists(hold.string() + ".held"); }))
        << "Qt never began to connect to the session bus";
    sessionBus.reset();
    std::filesystem::remove(hold);

    ASSERT_TRUE(logs("session bus connection lost; quitting")) << log;
    ASSERT_TRUE(program.waitForFinished(conditionDeadlineMs));
    log += program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log;
    EXPECT_EQ(log.find("session bus settled"), std::string::npos) << log;
}

// The session bus answers the program's first connection and Qt's Hello, and is gone at the first question
// after that: the program ends at once, as when the bus goes later, with the bus never settled. The program's
// clients never connect their signals to a bus that is gone (Qt's bus thread would then ask a closed connection
// for the services' owners, which the bus library ends the process for).
TEST_F(StalledBusProgramTest, EndsAtOnceWhenTheSessionBusGoesAsQtConnects) {
    std::string failure;
    const auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    const testing_support::VanishingBusServer sessionBus;
    const testing_support::PrivateBus systemBus;

    start(desktopEnvironment(xvfb->readyLine(), sessionBus.address(), systemBus.address()));
    ASSERT_TRUE(program.waitForStarted(conditionDeadlineMs));
    ASSERT_TRUE(program.waitForFinished(conditionDeadlineMs));
    log += program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << log;
    EXPECT_EQ(program.exitCode(), 0) << log;
    EXPECT_NE(log.find("session bus connection lost; quitting"), std::string::npos) << log;
    EXPECT_EQ(log.find("session bus settled"), std::string::npos) << log;
    EXPECT_GE(sessionBus.closedConnections(), 1);
}

}  // namespace
}  // namespace nimbrel
