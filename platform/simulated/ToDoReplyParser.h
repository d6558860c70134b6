#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/events/TaskItem.h"
#include "core/time/WallInstant.h"

// Reads the reply of the to-do application's Today script: records ended by character 30, each of five
// fields joined by character 31 (title, id, due offset in seconds from the script's start or "none", list
// name, tags).
namespace nimbrel::ToDoReplyParser {

inline constexpr char recordSeparator = '\x1e';
inline constexpr char fieldSeparator = '\x1f';
// A record with more fields than this is dropped: a name holding the separator would shift the id.
inline constexpr std::size_t fieldCount = 5;

// An offset this many seconds or more either way (some 31,000 years) is read as no due date.
inline constexpr double farthestDueOffset = 1e12;

// The to-dos of the reply in its order, each due offset made the instant it names from `scriptStart`, when
// the script began; a record that yields none (fewer than two fields, more than five, a blank title or id)
// is left out.
std::vector<TaskItem> tasks(std::string_view reply, WallInstant scriptStart);

}  // namespace nimbrel::ToDoReplyParser
