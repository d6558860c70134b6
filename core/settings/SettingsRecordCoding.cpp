/*
 * Turns two JSON shapes, whole numbers and lists of texts, into C++ values, giving nothing for an
 * unsuitable value so that a settings record can fall back to its field's default.
 */
#include "core/settings/SettingsRecordCoding.h"

#include <cmath>

namespace nimbrel::settings_coding {

std::optional<std::int64_t> wholeNumber(const nlohmann::json& value, std::int64_t lowest, std::int64_t highest) {
    std::int64_t number = 0;
    // The JSON library's is_number_integer also holds for unsigned numbers, so this test comes
    // first; otherwise a value above INT64_MAX would reach the signed conversion below.
    if (value.is_number_unsigned()) {
        const auto unsignedNumber = value.get<std::uint64_t>();
        if (unsignedNumber > static_cast<std::uint64_t>(INT64_MAX)) {
            return std::nullopt;
        }
        number = static_cast<std::int64_t>(unsignedNumber);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        // -2^63 and 2^63 are exact doubles; a whole double inside them converts without loss.
        constexpr double limit = 9223372036854775808.0;
        const double real = value.get<double>();
        // Written as a negated range test so that NaN fails too; 5.0 passes as 5, while 5.5 fails
        // because truncation changes it.
        if (!(real >= -limit && real < limit) || std::trunc(real) != real) {
            return std::nullopt;
        }
        number = static_cast<std::int64_t>(real);
    } else {
        return std::nullopt;
    }
    if (number < lowest || number > highest) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::set<std::string>> textSet(const nlohmann::json& value) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    std::set<std::string> texts;
    for (const auto& element : value) {
        if (!element.is_string()) {
            return std::nullopt;
        }
        texts.insert(element.get<std::string>());
    }
    return texts;
}

}  // namespace nimbrel::settings_coding
