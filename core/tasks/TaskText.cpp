/*
 * Cleans to-do texts: trimming comes first, and the tag search then walks the trimmed names piece
 * by piece until one is not empty.
 */
#include "core/tasks/TaskText.h"

#include "core/events/WhitespaceTrimming.h"

namespace nimbrel::TaskText {

std::optional<std::string> nonEmpty(std::string_view text) {
    const std::string_view trimmed = trimmingWhitespace(text);
    return trimmed.empty() ? std::nullopt : std::optional(std::string(trimmed));
}

std::optional<std::string> firstTag(std::string_view names) {
    const auto trimmed = nonEmpty(names);
    if (!trimmed) {
        return std::nullopt;
    }
    std::string_view rest = *trimmed;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (!name.empty()) {
            return nonEmpty(trimmingSpaces(name));
        }
        if (comma == std::string_view::npos) {
            break;
        }
        // Drops the empty piece and its comma: ",,work,home" is cut to ",work,home", then to
        // "work,home", whose first piece is the tag.
        rest.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

}  // namespace nimbrel::TaskText
