#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace nimbrel {

// Whether the sound server accepts a connection within `timeout`: one connection, on a main loop of its
// own that runs only here. The server is never started for this. `server` is a server address; absent,
// the library's own choice.
bool soundServerAcceptsConnection(const std::optional<std::string>& server, std::chrono::milliseconds timeout);

}  // namespace nimbrel
