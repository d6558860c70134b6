/*
 * Turns the argument list into the options of one run in a single pass from left to right, then
 * derives the run's mode from them.
 */
#include "app/shell/LaunchOptions.h"

#include <QSet>

namespace nimbrel {

LaunchOptions LaunchOptions::parse(const QStringList& arguments, bool altHeldAtLaunch) {
    LaunchOptions options;
    options.safeMode = altHeldAtLaunch;
    // The set finds repeats and the list keeps the order: "--x --y --x" leaves "--x", "--y".
    QSet<QString> ignored;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--safe-mode")) {
            options.safeMode = true;
        } else if (argument == QLatin1String("--debug-report")) {
            options.debugReport = true;
        } else if (argument == QLatin1String("--demo")) {
            options.demo = true;
        } else if (argument == QLatin1String("--scenario")) {
            // The increment consumes the value: after "--scenario a.json" the loop goes on behind
            // a.json, so the file is not listed as ignored.
            if (++index == arguments.size() || arguments[index].isEmpty()) {
                throw LaunchOptionsError("--scenario needs a file");
            }
            options.scenarioFile = std::filesystem::path(arguments[index].toStdString());
        } else if (!ignored.contains(argument)) {
            ignored.insert(argument);
            options.ignoredArguments.append(argument);
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (options.demo && options.scenarioFile) {
        throw LaunchOptionsError("--demo and --scenario cannot be combined");
    }
    return options;
}

LaunchOptions::RunMode LaunchOptions::runMode(bool headless) const {
    if (scenarioFile) {
        return RunMode::scenario;
    }
    return demo || headless ? RunMode::demo : RunMode::desktop;
}

}  // namespace nimbrel
