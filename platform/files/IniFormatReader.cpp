#include "platform/files/IniFormatReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include <QString>
#include <QVariant>

namespace nimbrel {
namespace {

bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\v' || character == '\f' ||
           character == '\r';
}

bool endsLine(char character) {
    return character == '\n' || character == '\r';
}

int hexDigit(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

int octalDigit(char character) {
    return character >= '0' && character <= '7' ? character - '0' : -1;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// One logical line: where it starts, its length, and where its first "=" outside quotes stands.
struct Line {
    std::size_t start = 0;
    std::size_t length = 0;
    std::optional<std::size_t> equals;
};

// The next line from `position` on, past blank lines and comments; nothing when none is left. A line goes
// on past a line break inside quotes or after "\", and ends before a ";" outside quotes.
std::optional<Line> nextLine(std::string_view data, std::size_t& position) {
    bool inQuotes = false;
    Line line;
    std::size_t start = position;
    while (start < data.size() && isSpace(data[start]))
        ++start;
    std::size_t index = start;
    while (index < data.size()) {
        const char character = data[index++];
        if (character == '=') {
            if (!inQuotes && !line.equals) line.equals = index - 1;
        } else if (endsLine(character)) {
            if (!inQuotes) {
                --index;
                break;
            }
        } else if (character == '\\') {
            if (index < data.size()) {
                const char escaped = data[index++];
                if (index < data.size() && endsLine(escaped) && endsLine(data[index]) && data[index] != escaped) {
                    ++index;
                }
            }
        } else if (character == '"') {
            inQuotes = !inQuotes;
        } else if (character == ';') {
            if (index == start + 1) {
                // A comment: the rest of its line.
                while (index < data.size() && !endsLine(data[index]))
                    ++index;
                while (index < data.size() && isSpace(data[index]))
                    ++index;
                start = index;
            } else if (!inQuotes) {
                --index;
                break;
            }
        }
    }
    position = index;
    if (index == start) return std::nullopt;
    line.start = start;
    line.length = index - start;
    return line;
}

// A key with its escapes undone: "\" is "/", "%XX" and "%UXXXX" the character of that code.
QString unescapedKey(std::string_view key) {
    const QString decoded = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    QString result;
    qsizetype index = 0;
    while (index < decoded.size()) {
        const QChar character = decoded.at(index);
        if (character == u'\\') {
            result += u'/';
            ++index;
            continue;
        }
        const qsizetype digitsAt = index + 1 + (index + 1 < decoded.size() && decoded.at(index + 1) == u'U' ? 1 : 0);
        const qsizetype digits = digitsAt == index + 1 ? 2 : 4;
        bool isCode = character == u'%' && digitsAt + digits <= decoded.size();
        const ushort code = isCode ? decoded.sliced(digitsAt, digits).toUShort(&isCode, 16) : 0;
        if (!isCode) {
            result += character;
            ++index;
            continue;
        }
        result += QChar(code);
        index = digitsAt + digits;
    }
    return result;
}

void chopTrailingSpaces(QString& text, qsizetype limit) {
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

// A value's text with its quotes and escapes undone; nothing for a list (a "," outside quotes). Spaces
// around the text are dropped unless quoted or escaped.
std::optional<QString> unescapedValue(std::string_view text) {
    static constexpr std::array<std::pair<char, char16_t>, 11> escapes{{{'a', u'\a'},
                                                                        {'b', u'\b'},
                                                                        {'f', u'\f'},
                                                                        {'n', u'\n'},
                                                                        {'r', u'\r'},
                                                                        {'t', u'\t'},
                                                                        {'v', u'\v'},
                                                                        {'"', u'"'},
                                                                        {'?', u'?'},
                                                                        {'\'', u'\''},
                                                                        {'\\', u'\\'}}};
    QString result;
    bool inQuotes = false;
    bool quoted = false;
    // Spaces before this length came from escapes or quotes and stay.
    qsizetype kept = 0;
    std::size_t index = 0;
    const auto skipSpaces = [&] {
        while (index < text.size() && (text[index] == ' ' || text[index] == '\t'))
            ++index;
        kept = result.size();
    };
    // A code of digits in `base` from `index` on, `first` already read.
    const auto code = [&](char16_t first, char16_t base, int (*digit)(char)) {
        char16_t value = first;
        while (index < text.size() && digit(text[index]) >= 0)
            value = static_cast<char16_t>(value * base + digit(text[index++]));
        result += QChar(value);
        kept = result.size();
    };
    skipSpaces();
    while (index < text.size()) {
        const char character = text[index];
        if (character == '\\') {
            if (++index == text.size()) return result;
            const char escaped = text[index++];
            if (const auto* const escape = std::ranges::find(escapes, escaped, &std::pair<char, char16_t>::first);
                escape != escapes.end()) {
                result += QChar(escape->second);
            } else if (escaped == 'x' && index < text.size() && hexDigit(text[index]) >= 0) {
                code(0, 16, hexDigit);
                if (index == text.size()) return result;
            } else if (octalDigit(escaped) >= 0) {
                code(static_cast<char16_t>(octalDigit(escaped)), 8, octalDigit);
                if (index == text.size()) return result;
            } else if (endsLine(escaped) && index < text.size() && endsLine(text[index]) && text[index] != escaped) {
                ++index;
            }
            // Any other character after "\" is dropped, as is an escaped line break.
            kept = result.size();
        } else if (character == '"') {
            ++index;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipSpaces();
        } else if (character == ',' && !inQuotes) {
            return std::nullopt;
        } else {
            std::size_t end = index + 1;
            while (end < text.size() && text[end] != '\\' && text[end] != '"' && text[end] != ',')
                ++end;
            result += QString::fromUtf8(text.data() + index, static_cast<qsizetype>(end - index));
            index = end;
        }
    }
    if (!quoted) chopTrailingSpaces(result, kept);
    return result;
}

// Text as the type it was written from: true, false or a number when it reads back the same.
QVariant typedText(const QString& text) {
    if (text == u"true") return true;
    if (text == u"false") return false;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (isNumber && std::isfinite(number) && QVariant(number).toString() == text) return number;
    return text;
}

// What a value's text holds; nothing when the state file cannot keep it.
std::optional<QVariant> keptValue(const QString& text) {
    if (!text.startsWith(u'@')) return typedText(text);
    if (text.startsWith(u"@@")) return text.sliced(1);
    if (!text.endsWith(u')')) return text;
    if (text.startsWith(u"@ByteArray(")) return QStringView(text).sliced(11).chopped(1).toLatin1();
    if (text.startsWith(u"@String(")) return text.sliced(8).chopped(1);
    for (const char16_t* marked : {u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(", u"@Point(", u"@Invalid("}) {
        if (text.startsWith(marked)) return std::nullopt;
    }
    return text;
}

// The prefix of the keys under a section's line: none for "[General]".
QString sectionPrefix(std::string_view line) {
    const std::size_t end = std::min(line.find(']'), line.size());
    const std::string_view name = trimmed(line.substr(1, end - 1));
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (text.compare(u"general", Qt::CaseInsensitive) == 0) return {};
    if (text.compare(u"%general", Qt::CaseInsensitive) == 0) return text.sliced(1) + u'/';
    return unescapedKey(name) + u'/';
}

}  // namespace

QVariantMap IniFormatReader::valuesIn(std::string_view bytes) {
    if (bytes.starts_with("\xef\xbb\xbf")) bytes.remove_prefix(3);
    QVariantMap values;
    QString prefix;
    std::size_t position = 0;
    while (const std::optional<Line> line = nextLine(bytes, position)) {
        const std::string_view text = bytes.substr(line->start, line->length);
        if (text.starts_with('[')) {
            prefix = sectionPrefix(text);
            continue;
        }
        if (!line->equals) continue;
        const std::size_t equals = *line->equals - line->start;
        const std::string_view key = trimmed(text.substr(0, equals));
        if (key.empty()) continue;
        const QString name = prefix + unescapedKey(key);
        // A later line of the key takes its place, even one whose value is not kept.
        values.remove(name);
        const std::optional<QString> value = unescapedValue(text.substr(equals + 1));
        if (const auto kept = value ? keptValue(*value) : std::nullopt) values.insert(name, *kept);
    }
    return values;
}

}  // namespace nimbrel
