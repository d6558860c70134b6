/*
 * Fills a translated format with a release version, after testing that the version consists of
 * numbers.
 */
#include "app/updates/ReleaseVersionFormat.h"

#include "app/design/NimbrelLocalization.h"
#include "core/updates/ReleaseVersion.h"

namespace nimbrel {

namespace {

// For "2.4 (118)" the bracket is found at 3, so "2.4" and the three characters from 5, "118", are
// tested. The closing bracket is tested first, which keeps the length from going below zero for
// "2.4 (".
bool isNumbered(std::string_view version) {
    const std::size_t open = version.find(" (");
    if (open == std::string_view::npos) return versionParts(version).has_value();
    return version.back() == ')' && versionParts(version.substr(0, open)) &&
           versionParts(version.substr(open + 2, version.size() - open - 3));
}

}  // namespace

QString localizedVersionFormat(std::string_view key, std::string_view version) {
    QString format = NimbrelLocalization::text(key);
    const qsizetype placeholder = format.indexOf(QStringLiteral("%@"));
    // A translation without the placeholder is returned as it is, without the version.
    if (placeholder < 0) return format;
    const QString filled = isNumbered(version)
                               ? QString::fromUtf8(version.data(), static_cast<qsizetype>(version.size()))
                               : QStringLiteral("?");
    return format.replace(placeholder, 2, filled);
}

}  // namespace nimbrel
