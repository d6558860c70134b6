/*
 * Cuts a script's reply into records, each record into fields, and builds a task from each record
 * that has a usable title and id. The pieces are views into the reply, so the reply must outlive
 * the parsing. A bad record is left out without spoiling its neighbours, and an unreadable due
 * field costs only the due date.
 */
#include "platform/simulated/ToDoReplyParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/events/WhitespaceTrimming.h"
#include "core/tasks/TaskText.h"

namespace nimbrel::ToDoReplyParser {

namespace {

// Each piece between `separator`s, empty pieces included.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    // There is one more piece than there are separators: "a", separator, "b", separator gives "a",
    // "b" and an empty piece. Keeping empty pieces holds each field at its own index when one
    // before it is blank.
    std::vector<std::string_view> result;
    for (;;) {
        const auto end = text.find(separator);
        // Without a further separator `end` is npos, and substr takes all that is left.
        result.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return result;
        }
        text.remove_prefix(end + 1);
    }
}

// A decimal number of seconds read in full ("," taken as the point), short of the farthest offset; "none",
// an empty field and anything else (a partial number, NaN, an infinity, a hexadecimal form) give none.
std::optional<Duration> dueOffset(std::string_view field) {
    const std::string_view trimmed = trimmingSpaces(field);
    if (trimmed.empty() || trimmed == "none") {
        return std::nullopt;
    }
    // A copy, since the view's characters cannot be changed to replace the comma.
    std::string text(trimmed);
    std::ranges::replace(text, ',', '.');
    double value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The comparison is negated so that NaN, for which every comparison is false, is refused too.
    // "1,5" becomes 1.5 and passes; "12abc" stops before its end and "1,234,5" at its second
    // point, so both are refused.
    if (error != std::errc() || stop != end || !(std::fabs(value) < farthestDueOffset)) {
        return std::nullopt;
    }
    return Duration::fromSeconds(value);
}

std::optional<TaskItem> item(std::string_view record, WallInstant scriptStart) {
    const std::vector<std::string_view> fields = pieces(record, fieldSeparator);
    if (fields.size() < 2 || fields.size() > fieldCount) {
        return std::nullopt;
    }
    auto title = TaskText::nonEmpty(fields[0]);
    auto id = TaskText::nonEmpty(fields[1]);
    if (!title || !id) {
        return std::nullopt;
    }
    TaskItem task{.id = std::move(*id), .title = std::move(*title)};
    // Fields from the third on are optional: a record of title and id alone still makes a task,
    // with no due date, list or tag.
    if (const auto offset = fields.size() > 2 ? dueOffset(fields[2]) : std::nullopt) {
        task.due = scriptStart + *offset;
    }
    if (fields.size() > 3) {
        task.listName = TaskText::nonEmpty(fields[3]);
    }
    if (fields.size() > 4) {
        task.tag = TaskText::firstTag(fields[4]);
    }
    return task;
}

}  // namespace

std::vector<TaskItem> tasks(std::string_view reply, WallInstant scriptStart) {
    std::vector<TaskItem> result;
    const std::string_view trimmed = trimmingWhitespace(reply);
    if (trimmed.empty()) {
        return result;
    }
    for (const std::string_view record : pieces(trimmed, recordSeparator)) {
        // The script ends each record with the separator, so an empty piece after the last one is
        // normal.
        if (record.empty()) {
            continue;
        }
        if (auto task = item(record, scriptStart)) {
            result.push_back(std::move(*task));
        }
    }
    return result;
}

}  // namespace nimbrel::ToDoReplyParser
