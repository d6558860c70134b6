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

// The environment of a run of the program whose files all go to `folder` (data, config and a private
// runtime folder), never to the user's own, on Qt's `platform`.
inline QProcessEnvironment programEnvironmentIn(const std::filesystem::path& folder, const QString& platform) {
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((folder / "data").string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((folder / "config").string()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((folder / "runtime").string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    return environment;
}

}  // namespace nimbrel::testing_support
