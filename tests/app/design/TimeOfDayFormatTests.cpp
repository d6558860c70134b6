/*
 * Checks that seconds are removed from time formats, first on bare format strings and then on the
 * short styles of three locales, where the result is judged by the text it produces.
 */
#include "app/design/TimeOfDayFormat.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace nimbrel {
namespace {

TEST(TimeOfDayFormatTest, DropsTheSecondsAndTheirSeparatorOnly) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // The separator goes with the seconds, be it a colon or a dot, while an AM/PM mark after them
    // stays. In the last case the quoted word is literal text and survives, as does the space
    // before the seconds.
    for (const Case& c : {Case{"HH:mm:ss", "HH:mm"}, Case{"h:mm:ss AP", "h:mm AP"}, Case{"HH.mm.s", "HH.mm"},
                          Case{"h:mm AP", "h:mm AP"}, Case{"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"},
                          Case{"H:mm 'seconds' ss", "H:mm 'seconds' "}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TimeOfDayFormat::withoutSeconds(QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
    }
}

// The C locale's short formats carry seconds; the program's times do not, in it as in any other.
TEST(TimeOfDayFormatTest, TheLocalesShortStyleWithoutSeconds) {
    const QDateTime moment(QDate(2026, 3, 2), QTime(10, 5, 30));
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // The two times differ only by 30 seconds, so equal text means that the format shows none.
        EXPECT_EQ(locale.toString(moment.time(), TimeOfDayFormat::shortTime(locale)),
                  locale.toString(QTime(10, 5), TimeOfDayFormat::shortTime(locale)));
        // No other part of this date and time contains "30".
        EXPECT_FALSE(locale.toString(moment, TimeOfDayFormat::shortDateTime(locale)).contains(QStringLiteral("30")));
    }
    EXPECT_EQ(QLocale::c().toString(moment.time(), TimeOfDayFormat::shortTime(QLocale::c())), "10:05");
}

}  // namespace
}  // namespace nimbrel
