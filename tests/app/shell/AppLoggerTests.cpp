/*
 * Checks the program's logging by capturing the lines it writes and comparing category, level and
 * text. The flood tests write far more lines than a category's budget and count what got through,
 * first through the loggers directly and then through font and library lookups that log on their
 * own. They depend on real time, since a budget is renewed when its interval ends. The last test
 * checks the redaction of private values under different environments, each in its own process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/design/ScaledFont.h"
#include "platform/AppLogger.h"
#include "platform/LogLineBudget.h"
#include "platform/gio/GioLibraries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OwnProcess.h"

namespace nimbrel {
namespace {

using testing_support::LogCapture;
using Line = testing_support::LogLine;

// The mapping is not one to one: notice and info both come out as `QtInfoMsg`, error as
// `QtWarningMsg`, and only fault as `QtCriticalMsg`.
TEST(AppLogger, WritesEachCategoryUnderTheSubsystemAtTheMappedLevel) {
    LogCapture log;
    AppLogger::app().notice(QStringLiteral("a"));
    AppLogger::hud().debug(QStringLiteral("b"));
    AppLogger::windowing().info(QStringLiteral("c"));
    AppLogger::sources().error(QStringLiteral("d"));
    AppLogger::services().fault(QStringLiteral("e"));
    AppLogger::persistence().error(QStringLiteral("settings file unreadable; backed up and reset to defaults"));

    const std::vector<Line> expected{
        {QtInfoMsg, "com.nimbrel.app.app", "a"},
        {QtDebugMsg, "com.nimbrel.app.hud", "b"},
        {QtInfoMsg, "com.nimbrel.app.windowing", "c"},
        {QtWarningMsg, "com.nimbrel.app.sources", "d"},
        {QtCriticalMsg, "com.nimbrel.app.services", "e"},
        {QtWarningMsg, "com.nimbrel.app.persistence", "settings file unreadable; backed up and reset to defaults"},
    };
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(&AppLogger::app(), &AppLogger::app()) << "one logger per category";
}

TEST(AppLogger, AFloodOfLinesInOneCategoryIsCutToItsBudgetAndReportedAsSuppressed) {
    LogCapture log;
    for (int line = 0; line < 1000; ++line) {
        AppLogger::sources().info(QStringLiteral("bluetooth signal passed dedupe; origin=bluez state=connected"));
    }
    AppLogger::hud().info(QStringLiteral("presented volume <private>"));
    const auto inCategory = [&](const char* category) {
        return std::ranges::count(log.lines(), std::string(category), &Line::category);
    };
    // The exact count relies on the loop above ending within one interval; a renewed budget would
    // let more lines through.
    EXPECT_EQ(inCategory("com.nimbrel.app.sources"), static_cast<long>(LogLineBudget::programLinesPerInterval));
    EXPECT_EQ(inCategory("com.nimbrel.app.hud"), 1) << "each category has a budget of its own";

    // The next line after the category's interval ends says how many were dropped.
    const auto reported = [&]() -> std::optional<Line> {
        const std::vector<Line> lines = log.lines();
        const auto found =
            std::ranges::find_if(lines, [](const Line& line) { return line.message.starts_with("suppressed "); });
        if (found == lines.end()) return std::nullopt;
        return *found;
    };
    // The deadline only bounds a failing run; a passing one leaves the loop as soon as the report
    // appears.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int later = 0;
    // The check comes before each write, so the last "later" is the line that brought the report
    // out.
    while (!reported() && std::chrono::steady_clock::now() < deadline) {
        AppLogger::sources().info(QStringLiteral("later"));
        ++later;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto report = reported();
    ASSERT_TRUE(report.has_value());
    // All 1000 + `later` lines count as dropped except the budget's share and the last one, which
    // is written after the report. With a budget of 200 and 5 later lines, that would be 1000 + 5
    // - 1 - 200 = 804.
    EXPECT_EQ(*report, (Line{QtInfoMsg, "com.nimbrel.app.sources",
                             "suppressed " + std::to_string(1000 + later - 1 - LogLineBudget::programLinesPerInterval) +
                                 " lines"}));
    EXPECT_EQ(log.lines().back(), (Line{QtInfoMsg, "com.nimbrel.app.sources", "later"}));
}

// The design and platform layers write through the same loggers: a flood of one of their lines is cut
// to the category's budget as the application's lines are.
TEST(AppLogger, TheLinesOfEveryLayerKeepToTheirCategorysBudget) {
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    constexpr int flood = 1000;
    for (int line = 0; line < flood; ++line) {
        // Each pass makes both lookups fail, one logging under windowing and the other under
        // services, the two categories counted below.
        chooseFontFamily(islandFontFace, {}, QStringLiteral("fallback"));
        EXPECT_EQ(GioLibraries({"libnimbrel-absent.so.0"}).functions(), nullptr);
    }
    // Each interval the flood spans lets the budget through, and a report of what was dropped.
    const auto intervals = (std::chrono::steady_clock::now() - start) / LogLineBudget::programInterval + 1;
    // The division rounds down and the 1 adds the interval in progress: a flood lasting 2.5
    // intervals counts as 3, each allowing its budget plus one report line.
    const auto budget = static_cast<long>(intervals * (LogLineBudget::programLinesPerInterval + 1));
    for (const char* category : {"com.nimbrel.app.windowing", "com.nimbrel.app.services"}) {
        SCOPED_TRACE(category);
        const long written = std::ranges::count(log.lines(), std::string(category), &Line::category);
        EXPECT_GE(written, static_cast<long>(LogLineBudget::programLinesPerInterval));
        // On a slow machine the budget of many intervals could exceed the flood itself, so the cap
        // of 999 still demands that lines were dropped.
        EXPECT_LE(written, std::min(budget, static_cast<long>(flood) - 1));
    }
}

// Each setting of the switch in a process whose environment holds it from the start.
TEST(AppLogger, RedactsPrivateValuesUnlessTheDebugSwitchIsSet) {
    const QString path = QStringLiteral("/home/someone/Music");
    for (const auto& [setting, shown] :
         {std::pair<std::optional<std::string>, QString>{std::nullopt, "<private>"}, {"0", "<private>"}, {"1", path}}) {
        // When this returns true the row was handled by a process of its own, so the expectation
        // is evaluated only where it returns false.
        if (testing_support::ranInItsOwnProcess({{"NIMBREL_LOG_PRIVATE", setting}})) continue;
        // The row with "0" shows that the variable merely being set does not reveal the path.
        EXPECT_EQ(AppLogger::privateValue(path), shown);
    }
}

}  // namespace
}  // namespace nimbrel
