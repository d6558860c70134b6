#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace nimbrel {

// Whether a sound server may answer at all, judged without the server's client library. The library
// tries the addresses it is given (`server`, else those in $PULSE_SERVER) and no others; when each of
// them is a local socket path that does not exist, none can answer. Without given addresses the library
// also reads its configuration files and the display's properties, so a server may answer.
bool soundServerMayAnswer(const std::optional<std::string>& server);

// Whether the sound server accepts a connection within `timeout`: one connection, on a main loop of its
// own that runs only here. The server is never started for this. `server` is a server address; absent,
// the library's own choice. The client library is opened only when a server may answer, and a missing
// library counts as no server.
bool soundServerAcceptsConnection(const std::optional<std::string>& server, std::chrono::milliseconds timeout);

}  // namespace nimbrel
