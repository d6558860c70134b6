/*
 * Drops the seconds from a Qt date-time pattern in one pass that copies the other characters and
 * tracks whether it stands inside quotes.
 */
#include "app/design/TimeOfDayFormat.h"

namespace nimbrel::TimeOfDayFormat {

QString shortTime(const QLocale& locale) {
    return withoutSeconds(locale.timeFormat(QLocale::ShortFormat));
}

QString shortDateTime(const QLocale& locale) {
    return withoutSeconds(locale.dateTimeFormat(QLocale::ShortFormat));
}

QString withoutSeconds(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype index = 0; index < format.size(); ++index) {
        const QChar character = format.at(index);
        if (character == u'\'') {
            quoted = !quoted;
        } else if (!quoted && character == u's') {
            // The separator was copied before the s was met, so it is taken back: "HH:mm:ss" has
            // become "HH:mm:" and ends as "HH:mm".
            if (result.endsWith(u':') || result.endsWith(u'.')) result.chop(1);
            while (index + 1 < format.size() && format.at(index + 1) == u's')
                ++index;
            continue;
        }
        result += character;
    }
    return result;
}

}  // namespace nimbrel::TimeOfDayFormat
