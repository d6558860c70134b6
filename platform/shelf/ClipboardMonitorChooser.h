#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/shelf/ClipboardMonitor.h"

namespace nimbrel {

// The clipboard history reads the X server's clipboard off the main thread; elsewhere (another Qt
// platform) it watches the clipboard through Qt.
template <>
struct ClientChooser<ClipboardMonitor> {
    static constexpr std::string_view facility = "clipboard history";
    static ClientChoice<ClipboardMonitor> choose(ClientSet& clients);
};

}  // namespace nimbrel
