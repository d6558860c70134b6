#include "app/shell/BuildNumber.h"

#include <charconv>

namespace nimbrel::BuildNumber {

std::int64_t parse(std::string_view text) {
    // from_chars takes a minus sign but no plus sign, and never skips spaces.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return 0;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

}  // namespace nimbrel::BuildNumber
