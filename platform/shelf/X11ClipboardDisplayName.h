#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// The name of the X display Qt's own connection was opened on (its "-display" argument, else DISPLAY as
// Qt read it), for a connection of the clipboard reader's own to the same server; nothing when no Qt
// application runs on X11 or Qt gives no Xlib display. Reads no environment and asks the server nothing.
std::optional<std::string> qtX11DisplayName();

}  // namespace nimbrel
