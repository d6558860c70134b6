#pragma once

#include <cstddef>
#include <string>

namespace nimbrel::X11StartupNotification {

// The launch that a launcher with startup notification (the X startup-notification protocol) made of the
// program: it names it in DESKTOP_STARTUP_ID and shows the launch under way until the program ends it.

// Takes DESKTOP_STARTUP_ID out of the environment and answers its value (empty where it was not set), so that
// nothing the program starts inherits it and Qt, which would take it out once its threads run, never sees it.
// Call it first in the program, before any thread starts: the environment is changed only then.
std::string take();

// Longer than any identity a launcher makes.
inline constexpr std::size_t longestId = 4096;

// Ends the launch `id` (from `take`) once the program has started: broadcasts "remove: ID=<id>" (the value quoted,
// with '"' and '\' escaped, where it holds a space, a quote or a backslash) on the root window through Qt's
// connection, in client messages of 20 bytes from a window of its own. Does nothing without an id, with one
// longer than `longestId` bytes, or off X11. Main thread only.
void end(const std::string& id);

}  // namespace nimbrel::X11StartupNotification
