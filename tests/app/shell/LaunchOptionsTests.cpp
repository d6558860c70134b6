/*
 * Feeds command lines to LaunchOptions::parse and checks the flags, scenario path, ignored
 * arguments, errors and run mode that come out. The tests go through the local parse helper, which
 * puts a program name in front, so each row lists only the arguments after it. No state is shared
 * between tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "app/shell/LaunchOptions.h"

namespace nimbrel {
namespace {

// The list is taken by value: the prepend changes a copy, and the tables below can still print
// their own arguments when a row fails.
LaunchOptions parse(QStringList arguments, bool altHeld = false) {
    arguments.prepend(QStringLiteral("nimbrel"));
    return LaunchOptions::parse(arguments, altHeld);
}

TEST(LaunchOptions, ReadsFlagsTheScenarioFileAndTheAltKey) {
    EXPECT_EQ(parse({}), LaunchOptions{});
    EXPECT_TRUE(parse({}, true).safeMode) << "Alt held at launch";
    EXPECT_TRUE(parse({QStringLiteral("--safe-mode")}).safeMode);

    // The path holds a space yet stays one argument, and the flag after it is still read, so
    // --scenario takes exactly one value.
    const auto options = parse({QStringLiteral("--debug-report"), QStringLiteral("--scenario"),
                                QStringLiteral("/tmp/a b.json"), QStringLiteral("--safe-mode")});
    EXPECT_TRUE(options.debugReport);
    EXPECT_TRUE(options.safeMode);
    EXPECT_EQ(options.scenarioFile, std::filesystem::path("/tmp/a b.json"));
}

TEST(LaunchOptions, IgnoresUnknownArgumentsOnceEachAndSafeModeWithAValue) {
    // Four arguments give three entries, in order of first appearance. The shortened --safe-mod
    // must not pass for --safe-mode.
    const auto options = parse({QStringLiteral("--safe-mode=1"), QStringLiteral("scenario.json"),
                                QStringLiteral("--safe-mode=1"), QStringLiteral("--safe-mod")});
    EXPECT_FALSE(options.safeMode);
    EXPECT_EQ(options.ignoredArguments, (QStringList{QStringLiteral("--safe-mode=1"), QStringLiteral("scenario.json"),
                                                     QStringLiteral("--safe-mod")}));
}

TEST(LaunchOptions, RefusesAScenarioWithoutAFileAndTheDemoWithAScenario) {
    // An empty string counts as no file, and --demo clashes with --scenario in either order.
    const QStringList cases[] = {
        {QStringLiteral("--scenario")},
        {QStringLiteral("--scenario"), QString()},
        {QStringLiteral("--safe-mode"), QStringLiteral("--scenario")},
        {QStringLiteral("--demo"), QStringLiteral("--scenario"), QStringLiteral("a.json")},
        {QStringLiteral("--scenario"), QStringLiteral("a.json"), QStringLiteral("--demo")},
    };
    for (const auto& arguments : cases) {
        EXPECT_THROW(parse(arguments), LaunchOptionsError) << arguments.join(' ').toStdString();
    }
}

// Only a run that asks for the demo or has no display plays it; a desktop run plays nothing.
TEST(LaunchOptions, ChoosesTheRunModeFromTheOptionsAndTheDisplay) {
    using Mode = LaunchOptions::RunMode;
    // A missing display turns only the desktop run into the demo; a scenario stays a scenario with
    // or without one.
    const struct {
        QStringList arguments;
        bool headless;
        Mode expected;
    } cases[] = {
        {{}, false, Mode::desktop},
        {{QStringLiteral("--safe-mode"), QStringLiteral("--debug-report")}, false, Mode::desktop},
        {{}, true, Mode::demo},
        {{QStringLiteral("--demo")}, false, Mode::demo},
        {{QStringLiteral("--demo")}, true, Mode::demo},
        {{QStringLiteral("--scenario"), QStringLiteral("a.json")}, false, Mode::scenario},
        {{QStringLiteral("--scenario"), QStringLiteral("a.json")}, true, Mode::scenario},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(parse(row.arguments).runMode(row.headless), row.expected)
            << row.arguments.join(' ').toStdString() << (row.headless ? " headless" : " with a display");
    }
}

}  // namespace
}  // namespace nimbrel
