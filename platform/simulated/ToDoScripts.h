#pragma once

#include <string>
#include <string_view>

#include "core/tasks/ToDoFetchResult.h"
#include "core/time/WallInstant.h"
#include "platform/simulated/ScriptRunError.h"

// The to-do application's scripts: the Today list's fetch, the completion of one to-do and the check
// that keeps an id safe inside the completion's string literal, and how their runs are read.
namespace nimbrel::ToDoScripts {

inline constexpr std::string_view applicationID = "org.gnome.Todo";
// The key under which the Today script is compiled once per runner.
inline constexpr std::string_view todayCacheKey = "things.today";
inline constexpr std::size_t longestID = 128;

// Reads the open to-dos of the Today list in the reply format ToDoReplyParser reads.
std::string_view todayScript();

// Not empty, at most 128 characters, each a letter A to Z in either case, a digit, "-", "_" or ".".
bool isValidID(std::string_view id);

// The one-line command that marks the to-do done; only for an id that isValidID accepts.
std::string completionCommand(std::string_view id);

// The Today script's run, begun at `scriptStart`: its reply parsed, automation refused, or failed.
ToDoFetchResult fetchResult(const ScriptTextResult& run, WallInstant scriptStart);

}  // namespace nimbrel::ToDoScripts
