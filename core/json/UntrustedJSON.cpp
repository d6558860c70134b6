#include "core/json/UntrustedJSON.h"

#include <algorithm>

namespace nimbrel {
namespace {

// The deepest nesting of arrays and objects, counting brackets outside string literals. Malformed
// text may give any figure: the parser rejects it afterwards.
std::size_t nestingDepth(std::string_view bytes, std::size_t limit) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) {
                return deepest;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return deepest;
}

}  // namespace

bool nestsDeeperThan(const nlohmann::json& value, std::size_t limit) {
    if (!value.is_structured()) {
        return false;
    }
    if (limit == 0) {
        return true;
    }
    return std::ranges::any_of(value, [limit](const nlohmann::json& item) { return nestsDeeperThan(item, limit - 1); });
}

std::optional<nlohmann::json> parseUntrustedJSON(std::string_view bytes, std::size_t maximumNesting) {
    // JSON text holds no NUL byte (a string writes one as "\u0000"), and the parser would take one as
    // the end of its input and ignore what follows.
    if (bytes.find('\0') != std::string_view::npos || nestingDepth(bytes, maximumNesting) > maximumNesting) {
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace nimbrel
