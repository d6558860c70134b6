#pragma once

#include <filesystem>

#include <QProcessEnvironment>
#include <QString>

namespace nimbrel::testing_support {

// The program built beside the test programs (tests/app/<test> → app/nimbrel).
inline std::filesystem::path programPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "app" /
           "nimbrel";
}

// The environment of a run of the program whose files all go to `folder` (data, config, state, cache and
// a private runtime folder), never to the user's own, on Qt's `platform`.
inline QProcessEnvironment programEnvironmentIn(const std::filesystem::path& folder, const QString& platform) {
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((folder / "data").string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((folder / "config").string()));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString((folder / "state").string()));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString((folder / "cache").string()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((folder / "runtime").string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Under AddressSanitizer the program on Qt's xcb platform loads libxkbcommon-x11, whose bounded
    // strndup of atom names the strict string checks misreport (test programs on xcb leave them out
    // through x11/SanitizerSuppressions.cpp).
    if (platform == QStringLiteral("xcb") && environment.contains(QStringLiteral("ASAN_OPTIONS"))) {
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":strict_string_checks=0"));
    }
    return environment;
}

// Preloads `library` into the program run with `environment`, after those preloaded already (the test run's
// environment guard). Under AddressSanitizer the preloaded library comes before the sanitizer's runtime, which
// the runtime is told to allow.
inline void preload(QProcessEnvironment& environment, const QString& library) {
    const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       preloaded.isEmpty() ? library : preloaded + QLatin1Char(':') + library);
    if (environment.contains(QStringLiteral("ASAN_OPTIONS"))) {
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":verify_asan_link_order=0"));
    }
}

}  // namespace nimbrel::testing_support
