#include "platform/simulated/ToDoScripts.h"

#include <algorithm>

#include "platform/simulated/ToDoReplyParser.h"

namespace nimbrel::ToDoScripts {

// The due offset is taken from one nowDate read before the loop, so a to-do due two hours after it
// gives "7200". The list name is the project's or, failing that, the area's. The try blocks keep a
// to-do without a project, area or tags from ending the whole script; its field stays empty, but
// its separator is still written, so later fields keep their places.
std::string_view todayScript() {
    return "tell application \"To Do\"\n"
           "\tset sep to character id 31\n"
           "\tset rec to character id 30\n"
           "\tset nowDate to current date\n"
           "\tset output to \"\"\n"
           "\tset theTodos to to dos of list \"Today\"\n"
           "\trepeat with t in theTodos\n"
           "\t\tif status of t is open then\n"
           "\t\t\tset tName to name of t\n"
           "\t\t\tset tID to id of t\n"
           "\t\t\tset dueOffset to \"none\"\n"
           "\t\t\tset dd to due date of t\n"
           "\t\t\tif dd is not missing value then set dueOffset to ((dd - nowDate) as integer) as text\n"
           "\t\t\tset listName to \"\"\n"
           "\t\t\ttry\n"
           "\t\t\t\tset p to project of t\n"
           "\t\t\t\tif p is not missing value then set listName to name of p\n"
           "\t\t\tend try\n"
           "\t\t\tif listName is \"\" then\n"
           "\t\t\t\ttry\n"
           "\t\t\t\t\tset a to area of t\n"
           "\t\t\t\t\tif a is not missing value then set listName to name of a\n"
           "\t\t\t\tend try\n"
           "\t\t\tend if\n"
           "\t\t\tset tagText to \"\"\n"
           "\t\t\ttry\n"
           "\t\t\t\tset tagText to tag names of t\n"
           "\t\t\tend try\n"
           "\t\t\tset output to output & tName & sep & tID & sep & dueOffset & sep & listName & sep & tagText & rec\n"
           "\t\tend if\n"
           "\tend repeat\n"
           "\treturn output\n"
           "end tell";
}

bool isValidID(std::string_view id) {
    // The ranges are spelled out so that the locale has no say. Quotes, backslashes, spaces and
    // line breaks are outside them: abc-1 passes, while an id with a quote in it is refused.
    const auto allowed = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    };
    return !id.empty() && id.size() <= longestID && std::ranges::all_of(id, allowed);
}

std::string completionCommand(std::string_view id) {
    // The id goes between the quotes unescaped; a quote inside it would end the literal and turn
    // the rest into script text, hence the check that must come before.
    return "tell application \"To Do\" to set status of to do id \"" + std::string(id) + "\" to completed";
}

ToDoFetchResult fetchResult(const ScriptTextResult& run, WallInstant scriptStart) {
    if (const auto* reply = std::get_if<std::optional<std::string>>(&run)) {
        // A run that succeeded without any text counts as an empty list, not as a failure.
        return ToDoFetchResult::list(ToDoReplyParser::tasks(reply->value_or(std::string()), scriptStart));
    }
    // Only the refusal of automation keeps a result of its own; the other errors become `failed`.
    const bool denied = std::get<ScriptRunError>(run).kind() == ScriptRunError::Case::automationDenied;
    return ToDoFetchResult::of(denied ? ToDoFetchResult::Kind::automationDenied : ToDoFetchResult::Kind::failed);
}

}  // namespace nimbrel::ToDoScripts
