/*
 * Turns an executable's path into the value of a desktop entry's Exec key, or nothing when the
 * path is refused. The path is checked first, then escaped twice: as a quoted argument, then as a
 * string value. The order matters, because the second pass must also double the backslashes that
 * the first one adds.
 */
#include "platform/login/DesktopEntryExec.h"

#include <string_view>

namespace nimbrel {

namespace {

// The characters that make an argument of "Exec" need quotes.
constexpr std::string_view execReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
// The characters that take a backslash inside the quotes.
constexpr std::string_view execQuotedEscapes = "\"`$\\";

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isWellFormedUTF8(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        std::size_t length = 0;
        // Bounds for the second byte, narrowed below for some leads: E0 9F is refused as overlong,
        // ED A0 as a surrogate, F4 90 as beyond U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++index;
            continue;
        }
        // C0 and C1 could only begin overlong forms, so they fall through to the refusal.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop could read
        // past it.
        if (index + length > text.size()) {
            return false;
        }
        for (std::size_t offset = 1; offset < length; ++offset) {
            const auto next = static_cast<unsigned char>(text[index + offset]);
            const unsigned char floor = offset == 1 ? low : 0x80;
            const unsigned char ceiling = offset == 1 ? high : 0xBF;
            if (next < floor || next > ceiling) {
                return false;
            }
        }
        index += length;
    }
    return true;
}

// These are the control characters for which the last switch below has an escape; the other ones
// make the path refused.
bool isCarriedControl(char character) {
    return character == '\n' || character == '\t' || character == '\r';
}

}  // namespace

std::optional<std::string> desktopEntryExecValue(const std::filesystem::path& executable) {
    const std::string& path = executable.native();
    // An empty path is not absolute, so it is refused here too.
    if (!executable.is_absolute() || !isWellFormedUTF8(path)) {
        return std::nullopt;
    }
    for (const char character : path) {
        // Compared as unsigned, since the bytes of non-ASCII characters may be negative as char
        // and would pass for controls.
        const auto byte = static_cast<unsigned char>(character);
        if ((byte < 0x20 && !isCarriedControl(character)) || byte == 0x7F) {
            return std::nullopt;
        }
    }
    const bool quoted = path.find_first_of(execReservedCharacters) != std::string::npos;
    std::string argument;
    for (const char character : path) {
        if (quoted && execQuotedEscapes.find(character) != std::string_view::npos) {
            argument += '\\';
        }
        argument += character;
        // Doubled with or without quotes, because a single percent sign starts a field code in
        // Exec.
        if (character == '%') {
            argument += '%';
        }
    }
    if (quoted) {
        argument = '"' + argument + '"';
    }
    std::string value;
    // For /opt/a$b the argument is "/opt/a\$b" and the value "/opt/a\\$b"; a backslash in the path
    // ends up as four.
    for (const char character : argument) {
        switch (character) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += character;
        }
    }
    return value;
}

}  // namespace nimbrel
