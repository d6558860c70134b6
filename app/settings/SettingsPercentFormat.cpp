/*
 * Makes percent text by plain replacement: 0.256 rounds to 26, so "%.0f%%" becomes "26%"; NaN or
 * an infinity leaves the number out.
 */
#include "app/settings/SettingsPercentFormat.h"

#include <cmath>

#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

QString localizedPercentFormat(std::string_view key, double fraction) {
    QString format = NimbrelLocalization::text(key);
    const QString number = std::isfinite(fraction) ? QString::number(std::llround(fraction * 100)) : QString();
    format.replace(QStringLiteral("%.0f"), number);
    format.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return format;
}

}  // namespace nimbrel
