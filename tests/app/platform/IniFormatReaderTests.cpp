/*
 * Compares IniFormatReader::valuesIn with QSettings, which serves as the reference. The first test
 * lets QSettings write typed values and expects the reader to recover their types from the file's
 * bytes; the second gives hand-written text to both and expects the same keys and text. Lists and
 * other values the reader does not take must be absent from its map, so both tests also check that
 * it holds nothing extra.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QRect>
#include <QSettings>
#include <QStringList>

#include "platform/files/IniFormatReader.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// What the earlier versions wrote through QSettings reads back as the type it was written from.
TEST(IniFormatReader, ReadsWhatEarlierVersionsWroteAsTheTypesItWasWrittenFrom) {
    testing_support::qtApplication();
    const testing_support::ScratchFolder folder;
    const auto file = folder / "defaults.conf";
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // end.
    const QByteArray bytes("\x00\x01\xff\x61\x62 ,;=\"\\\n\t@", 14);
    struct Case {
        QString key;
        QVariant written;
        // Invalid: left out.
        QVariant read;
    };
    // Numbers come back as double, so the int 5 is expected as 5.0. Text that a number or boolean
    // would not print back stays text: 2.10 would lose its zero, and True its capital.
    const std::vector<Case> cases{
        {"flag", true, true},
        {"off", false, false},
        {"count", 5, 5.0},
        {"when", 786'000'000.25, 786'000'000.25},
        {"tiny", 1e-300, 1e-300},
        {"version", QStringLiteral("2.10"), QStringLiteral("2.10")},
        {"padded number", QStringLiteral(" 5"), QStringLiteral(" 5")},
        {"word", QStringLiteral("True"), QStringLiteral("True")},
        {"marked", QStringLiteral("@home"), QStringLiteral("@home")},
        {"spaced", QStringLiteral("  both ends  "), QStringLiteral("  both ends  ")},
        {"separators", QStringLiteral("a, b; c = d"), QStringLiteral("a, b; c = d")},
        {"escapes", QStringLiteral("say \"hi\" \\ back\none\r\ttwo\x01"),
         QStringLiteral("say \"hi\" \\ back\none\r\ttwo\x01")},
        {"accents", QStringLiteral("général ✓ 日本"), QStringLiteral("général ✓ 日本")},
        {"empty", QString(""), QString("")},
        {"frame", bytes, bytes},
        {"group/key", QStringLiteral("nested"), QStringLiteral("nested")},
        {"ünïcødé key%=;", QStringLiteral("x"), QStringLiteral("x")},
        {"list", QStringList{"a", "b"}, QVariant()},
        {"rect", QRect(1, 2, 3, 4), QVariant()},
    };
    {
        // QSettings writes its changes out at the latest when it is destroyed, so this scope has
        // to end before the file is read.
        QSettings earlier(QString::fromStdString(file.string()), QSettings::IniFormat);
        for (const Case& value : cases)
            earlier.setValue(value.key, value.written);
    }
    const QVariantMap values = IniFormatReader::valuesIn(testing_support::fileContent(file));
    for (const Case& value : cases) {
        if (!value.read.isValid()) {
            EXPECT_FALSE(values.contains(value.key)) << value.key.toStdString();
            continue;
        }
        // QVariant's == converts between numeric types, so an int 5 would equal 5.0; the type is
        // checked by itself.
        EXPECT_EQ(values.value(value.key).typeId(), value.read.typeId()) << value.key.toStdString();
        EXPECT_EQ(values.value(value.key), value.read) << value.key.toStdString();
    }
    // The list and the rect are the two left out: 19 cases give 17 values.
    EXPECT_EQ(values.size(), static_cast<qsizetype>(cases.size()) - 2);
}

// Files as a person's editor may leave them read as QSettings reads them: every key it reads as text or
// bytes, with the same text (or as the boolean or number that reads back so), and nothing else.
TEST(IniFormatReader, ReadsHandWrittenFilesAsQSettingsDoes) {
    testing_support::qtApplication();
    const testing_support::ScratchFolder folder;
    const auto file = folder / "defaults.conf";
    const std::vector<std::string> texts{
        "\xef\xbb\xbf[General]\nplain=text\n",
        "; a comment\n\n[General]\n  spaced key  =  text with spaces   ; and a comment\n",
        "[General]\nquoted=\"  kept ; and = too  \" \nhalf=\"open\n",
        "[General]\r\ncontinued=one\\\r\ntwo\r\nwindows=lines\r\n",
        "[General]\nno equals sign here\n=no key\nafter=still read\n",
        "[General]\nsame=first\n[Group%20One]\ninner=1.5\n[general]\nsame=later\n",
        "[%General]\nnamed=yes\n[a\\b]\nc%2Fd=e\nunicode%U00E9=\\x41\\101\\q\n",
        "[General]\nlist=a, b\nlist=\"a, b\"\nmarked=@ByteArray(\\0\\x1\\xff)\nstring=@String(@x)\n"
        "doubled=@@y\ninvalid=@Invalid()\nbare=@Rect\n",
        "[General]\ntruth=true\nlie=false\nnumber=-0.5e-7\nzeroes=007\nhex=0x10\nnot=nan\n",
        "[General\nunclosed=section\n",
    };
    for (const std::string& text : texts) {
        testing_support::writeFile(file, text);
        const QSettings expected(QString::fromStdString(file.string()), QSettings::IniFormat);
        const QVariantMap values = IniFormatReader::valuesIn(text);
        QStringList keys;
        for (const QString& key : expected.allKeys()) {
            if (key.isEmpty()) continue;
            const QVariant value = expected.value(key);
            if (!value.isValid() || value.typeId() == QMetaType::QStringList) continue;
            keys << key;
            // Bytes are compared as they are. Anything else is compared as text, because the
            // reader may give a boolean or number where QSettings gives a string; zeroes=007 read
            // as 7 would fail here.
            if (value.typeId() == QMetaType::QByteArray) {
                EXPECT_EQ(values.value(key), value) << text << key.toStdString();
            } else {
                EXPECT_EQ(values.value(key).toString(), value.toString()) << text << key.toStdString();
            }
        }
        // QMap gives its keys in ascending order, so the expected ones are sorted to match;
        // comparing the whole list also catches a key that QSettings does not give.
        keys.sort();
        EXPECT_EQ(values.keys(), keys) << text;
    }
}

}  // namespace
}  // namespace nimbrel
