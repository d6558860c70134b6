/*
 * Sorts a program location into an installation kind by its path's text alone, without touching
 * the file system, so symbolic links are not followed.
 */
#include "app/shell/DiagnosticsExporterInput.h"

#include <algorithm>

namespace nimbrel::DiagnosticsExporter {

InstallationKind classify(const ProgramLocation& location) {
    if (!location.isInstalled) {
        return InstallationKind::developmentExecutable;
    }
    std::filesystem::path prefix = location.path.lexically_normal();
    if (!prefix.has_filename()) {
        prefix = prefix.parent_path();  // a trailing separator
    }
    auto part = prefix.begin();
    // For "/opt/tool" the first part is "/" and the second "opt"; the end checks guard empty and
    // one-part paths.
    const bool underOpt = part != prefix.end() && ++part != prefix.end() && *part == "opt";
    const bool systemWide = prefix == "/usr" || prefix == "/usr/local" || underOpt;
    return systemWide ? InstallationKind::installedSystemWide : InstallationKind::installedOutsideSystemPrefixes;
}

}  // namespace nimbrel::DiagnosticsExporter
