#include "app/design/LocalizedFormat.h"

#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

QString localizedFormat(std::string_view key, std::int64_t number) {
    QString format = NimbrelLocalization::text(key);
    const qsizetype placeholder = format.indexOf(QStringLiteral("%d"));
    if (placeholder < 0) return format;
    return format.replace(placeholder, 2, QString::number(number));
}

}  // namespace nimbrel
