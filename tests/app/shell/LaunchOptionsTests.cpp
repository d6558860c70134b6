#include <gtest/gtest.h>

#include "app/shell/LaunchOptions.h"

namespace nimbrel {
namespace {

LaunchOptions parse(QStringList arguments, bool altHeld = false) {
    arguments.prepend(QStringLiteral("nimbrel"));
    return LaunchOptions::parse(arguments, altHeld);
}

TEST(LaunchOptions, ReadsFlagsTheScenarioFileAndTheAltKey) {
    EXPECT_EQ(parse({}), LaunchOptions{});
    EXPECT_TRUE(parse({}, true).safeMode) << "Alt held at launch";
    EXPECT_TRUE(parse({QStringLiteral("--safe-mode")}).safeMode);

    const auto options = parse({QStringLiteral("--debug-report"), QStringLiteral("--scenario"),
                                QStringLiteral("/tmp/a b.json"), QStringLiteral("--safe-mode")});
    EXPECT_TRUE(options.debugReport);
    EXPECT_TRUE(options.safeMode);
    EXPECT_EQ(options.scenarioFile, std::filesystem::path("/tmp/a b.json"));
}

TEST(LaunchOptions, IgnoresUnknownArgumentsOnceEachAndSafeModeWithAValue) {
    const auto options = parse({QStringLiteral("--safe-mode=1"), QStringLiteral("scenario.json"),
                                QStringLiteral("--safe-mode=1"), QStringLiteral("--safe-mod")});
    EXPECT_FALSE(options.safeMode);
    EXPECT_EQ(options.ignoredArguments, (QStringList{QStringLiteral("--safe-mode=1"), QStringLiteral("scenario.json"),
                                                     QStringLiteral("--safe-mod")}));
}

TEST(LaunchOptions, RefusesAScenarioWithoutAFile) {
    const QStringList cases[] = {
        {QStringLiteral("--scenario")},
        {QStringLiteral("--scenario"), QString()},
        {QStringLiteral("--safe-mode"), QStringLiteral("--scenario")},
    };
    for (const auto& arguments : cases) {
        EXPECT_THROW(parse(arguments), LaunchOptionsError) << arguments.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace nimbrel
