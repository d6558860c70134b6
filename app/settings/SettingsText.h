#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nimbrel {

// A text a settings page decides on apart from its widgets: an English key looked up when shown, an
// English format with one "%d" filled with `number` after the lookup, or a text from outside (a
// player's status line) shown as it stands.
struct SettingsText {
    enum class Form { key, numberFormat, verbatim };

    Form form = Form::key;
    std::string text;
    std::int64_t number = 0;

    static SettingsText key(std::string_view english) { return {Form::key, std::string(english), 0}; }
    static SettingsText format(std::string_view english, std::int64_t value) {
        return {Form::numberFormat, std::string(english), value};
    }
    static SettingsText verbatim(std::string outside) { return {Form::verbatim, std::move(outside), 0}; }

    bool operator==(const SettingsText&) const = default;
};

// The colour a status line or badge is drawn in.
enum class SettingsStatusTone { secondary, green, orange };

}  // namespace nimbrel
