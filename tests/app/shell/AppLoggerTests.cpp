#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/AppLogger.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using testing_support::LogCapture;
using Line = testing_support::LogLine;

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
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(&AppLogger::app(), &AppLogger::app()) << "one logger per category";
}

TEST(AppLogger, RedactsPrivateValuesUnlessTheDebugSwitchIsSet) {
    const QString path = QStringLiteral("/home/someone/Music");
    qunsetenv("NIMBREL_LOG_PRIVATE");
    EXPECT_EQ(AppLogger::privateValue(path), QStringLiteral("<private>"));
    qputenv("NIMBREL_LOG_PRIVATE", "0");
    EXPECT_EQ(AppLogger::privateValue(path), QStringLiteral("<private>"));
    qputenv("NIMBREL_LOG_PRIVATE", "1");
    EXPECT_EQ(AppLogger::privateValue(path), path);
    qunsetenv("NIMBREL_LOG_PRIVATE");
}

}  // namespace
}  // namespace nimbrel
