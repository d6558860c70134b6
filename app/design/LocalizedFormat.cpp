/*
 * Looks up a format by its key and puts one value in place of the placeholder, %d or %@.
 */
#include "app/design/LocalizedFormat.h"

#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

namespace {

QString filled(std::string_view key, QStringView placeholder, const QString& value) {
    QString format = NimbrelLocalization::text(key);
    // Only the first placeholder is filled, a value that itself holds "%@" stays literal, and a
    // format without the placeholder comes back unchanged.
    const qsizetype at = format.indexOf(placeholder);
    if (at < 0) return format;
    return format.replace(at, placeholder.size(), value);
}

}  // namespace

QString localizedFormat(std::string_view key, std::int64_t number) {
    return filled(key, u"%d", QString::number(number));
}

QString localizedFormat(std::string_view key, const QString& text) {
    return filled(key, u"%@", text);
}

}  // namespace nimbrel
