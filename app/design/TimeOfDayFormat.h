#pragma once

#include <QLocale>
#include <QString>

// How times of day are written where a view formats them with Qt: in the locale's short style, without
// seconds, as the calendar's own labels write them.
namespace nimbrel::TimeOfDayFormat {

// The locale's short time format without its seconds ("HH:mm" where the short format is "HH:mm:ss", as in
// the C locale); a format without seconds ("h:mm AP") stays as it is.
QString shortTime(const QLocale& locale);
// The locale's short date and time format, its time without seconds.
QString shortDateTime(const QLocale& locale);

// `format`, a Qt date-time format, without its seconds field and the separator written before it;
// quoted text is kept as it is.
QString withoutSeconds(const QString& format);

}  // namespace nimbrel::TimeOfDayFormat
