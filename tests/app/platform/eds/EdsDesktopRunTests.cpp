// The built `nimbrel` program in a desktop run over the real calendar store: an X server and a session bus
// of the test's own, the store started by that bus over scratch folders, and the person's settings with
// the calendar and to-do sources switched on. A meeting a little beyond the announcement's lead time peeks
// at that lead time, and an overdue task of the store's task list peeks as today's to-dos, which the
// program's log reports. Qt's event loop runs without GLib's (QT_NO_GLIB=1): the store is served on a
// thread of its own.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/app/platform/eds/EdsTestStore.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/QtApplication.h"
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

std::string utcStamp(std::time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

TEST(EdsDesktopRunTest, AnnouncesTheMeetingAtItsLeadTimeAndTheOverdueTasksFromTheStore) {
    testing_support::qtApplication();
    std::string failure;
    const auto xvfb = testing_support::startXvfb(failure);
    if (!xvfb) GTEST_SKIP() << failure;
    std::unique_ptr<EdsTestStore> store;
    try {
        store = std::make_unique<EdsTestStore>();
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    const std::string work = store->addCalendar("Work", "#3366cc");
    const std::time_t start = std::time(nullptr) + leadSeconds + beyondLeadSeconds;
    store->addEvent(work, "BEGIN:VEVENT\r\nUID:standup\r\nDTSTAMP:" + utcStamp(start) +
                              "\r\nSUMMARY:Standup\r\nDTSTART:" + utcStamp(start) +
                              "\r\nDTEND:" + utcStamp(start + 900) + "\r\nEND:VEVENT\r\n");
    store->addTask(
        "BEGIN:VTODO\r\nUID:figures\r\nDTSTAMP:20200101T000000Z\r\nSUMMARY:Send the figures\r\n"
        "DUE:20200101T090000Z\r\nEND:VTODO\r\n");

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::filesystem::path folder = home.path().toStdString();
    std::filesystem::create_directories(folder / "data" / "Nimbrel");
    std::ofstream(folder / "data" / "Nimbrel" / "settings.json")
        << R"({"sources": {"calendarEnabled": true, "thingsEnabled": true}})";
    // The store's bus and folders are in this process's environment since the store was made.
    auto environment = testing_support::programEnvironmentIn(folder, QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + xvfb->readyLine()));
    environment.insert(QStringLiteral("NIMBREL_LOG_PRIVATE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(testing_support::programPath().string()), {});
    ASSERT_TRUE(program.waitForStarted(desktopRunDeadlineMs));

    std::string log;
    std::optional<std::time_t> announcedAt;
    const bool announced = processEventsUntil(
        [&] {
            log += program.readAllStandardError().toStdString();
            if (!announcedAt && log.find("presented calendar calendar.next") != std::string::npos) {
                announcedAt = std::time(nullptr);
            }
            return announcedAt && log.find("presented tasks tasks.today") != std::string::npos;
        },
        desktopRunDeadlineMs);
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(desktopRunDeadlineMs));
    ASSERT_TRUE(announced) << log;
    // Not before the lead time (the store's clock and this one are the same machine's); a loaded
    // machine may announce it late, never early.
    EXPECT_GE(*announcedAt + 1, start - leadSeconds) << log;
    EXPECT_EQ(program.exitCode(), 0) << log;
}

}  // namespace
}  // namespace nimbrel
