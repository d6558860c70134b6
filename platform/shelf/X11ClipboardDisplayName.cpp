#include "platform/shelf/X11ClipboardDisplayName.h"

#include <QGuiApplication>

// Xlib's names are macros that clash with others' (None, Bool, Status): this file is compiled on its own,
// outside the unity build, and uses DisplayString alone, which reads the display's structure (nothing is
// linked).
#include <X11/Xlib.h>

namespace nimbrel {

std::optional<std::string> qtX11DisplayName() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* const display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return std::nullopt;
    }
    const char* const name = DisplayString(display);
    return name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

}  // namespace nimbrel
