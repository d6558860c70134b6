// The built `nimbrel` program in a desktop run over the real calendar store: an X server and a session bus
// of the test's own, the person's settings with the calendar and to-do sources switched on. The bus offers
// no calendar store at first: the program says the store is unavailable (its log's line). Then the store's
// files are installed where the bus reads them, and without a restart the program reads the store: a
// meeting a little beyond the announcement's lead time peeks at that lead time, and an overdue task of the
// store's task list peeks as today's to-dos, which the program's log reports. Qt's event loop runs without
// GLib's (QT_NO_GLIB=1): the store is served on a thread of its own.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <QProcess>

#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/app/platform/eds/EdsTestStore.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/XvfbServer.h"

namespace nimbrel {
namespace {

using testing_support::EdsTestStore;
using testing_support::processEventsUntil;

// The calendar source's default lead time, and how far beyond it the meeting starts.
constexpr int leadSeconds = 5 * 60;
constexpr int beyondLeadSeconds = 20;
// The store's first start, the X server and the program's start, or its end, on a loaded machine.
constexpr int desktopRunDeadlineMs = 120'000;

TEST(EdsDesktopRunTest, ReadsTheStoreThatCameAfterItAndAnnouncesItsMeetingAndOverdueTasks) {
    testing_support::qtApplication();
    std::string failure;
    const auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    EdsTestStore* store = nullptr;
    try {
        store = &EdsTestStore::shared();
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    store->withdrawServices();

    const testing_support::ScratchFolder home;
    std::filesystem::create_directories(home / "config" / "Nimbrel");
    std::ofstream(home / "config" / "Nimbrel" / "settings.json")
        << R"({"sources": {"calendarEnabled": true, "thingsEnabled": true}})";
    auto environment = testing_support::programEnvironmentIn(home.path(), QStringLiteral("xcb"));
    // The program's data home is the bus's: it follows the folder the bus reads its service files from.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(store->dataHome().string()));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + xvfb->readyLine()));
    environment.insert(QStringLiteral("NIMBREL_LOG_PRIVATE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(testing_support::programPath().string()), {});
    ASSERT_TRUE(program.waitForStarted(desktopRunDeadlineMs));

    std::string log;
    const auto logged = [&](const std::string& line) {
        log += program.readAllStandardError().toStdString();
        return log.find(line) != std::string::npos;
    };
    const bool unavailable = processEventsUntil(
        [&] { return logged("calendar store unavailable: no calendar store on this desktop"); }, desktopRunDeadlineMs);

    std::optional<std::time_t> start;
    std::optional<std::time_t> announcedAt;
    bool announced = false;
    if (unavailable) {
        store->offerServices();
        store->startServices();
        const std::string work = store->addCalendar("Work", "#3366cc");
        start = std::time(nullptr) + leadSeconds + beyondLeadSeconds;
        store->addEvent(work, "BEGIN:VEVENT\r\nUID:standup\r\nDTSTAMP:" + testing_support::edsUtcStamp(*start) +
                                  "\r\nSUMMARY:Standup\r\nDTSTART:" + testing_support::edsUtcStamp(*start) +
                                  "\r\nDTEND:" + testing_support::edsUtcStamp(*start + 900) + "\r\nEND:VEVENT\r\n");
        store->addTask(
            "BEGIN:VTODO\r\nUID:figures\r\nDTSTAMP:20200101T000000Z\r\nSUMMARY:Send the figures\r\n"
            "DUE:20200101T090000Z\r\nEND:VTODO\r\n");
        announced = processEventsUntil(
            [&] {
                if (!announcedAt && logged("presented calendar calendar.next")) announcedAt = std::time(nullptr);
                return announcedAt && logged("presented tasks tasks.today");
            },
            desktopRunDeadlineMs);
    }
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(desktopRunDeadlineMs));
    ASSERT_TRUE(unavailable) << log;
    ASSERT_TRUE(announced) << log;
    EXPECT_NE(log.find("calendar store answers"), std::string::npos) << log;
    // Not before the lead time (the store's clock and this one are the same machine's); a loaded
    // machine may announce it late, never early.
    EXPECT_GE(*announcedAt + 1, *start - leadSeconds) << log;
    EXPECT_EQ(program.exitCode(), 0) << log;
}

}  // namespace
}  // namespace nimbrel
