/*
 * Finds the string tables, picks one bundle for the system's languages and looks texts up in it.
 * The first lookup settles both choices for the rest of the run, so the application object must
 * exist before it for installed tables to be found.
 */
#include "app/design/NimbrelLocalization.h"

#include <system_error>
#include <vector>

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace nimbrel::NimbrelLocalization {
namespace {

// The tables of the source tree the program was built from, for runs from the build tree.
std::filesystem::path sourceTreeRoot() {
    return NIMBREL_SOURCE_LOCALIZATION_DIR;
}

}  // namespace

std::filesystem::path resourceRoot() {
    // applicationDirPath needs an application object.
    if (QCoreApplication::instance()) {
        const std::filesystem::path installed =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
            NIMBREL_RESOURCE_DIR_FROM_LAUNCHER / "localization";
        // With an error code, a missing or unreadable folder yields false instead of throwing, and
        // the source tree's tables are used.
        std::error_code error;
        if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal();
    }
    return sourceTreeRoot();
}

const LocalizationBundle& bundle() {
    static const LocalizationBundle chosen = [] {
        std::vector<std::string> languages;
        for (const QString& language : QLocale::system().uiLanguages())
            languages.push_back(language.toStdString());
        return LocalizationBundle::choose(resourceRoot(), languages);
    }();
    return chosen;
}

QString text(std::string_view key) {
    return QString::fromStdString(bundle().localizedString(key));
}

}  // namespace nimbrel::NimbrelLocalization
