#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/clipboard/ClipboardWriter.h"

namespace nimbrel {

// Copies always go to the desktop's clipboard through Qt.
template <>
struct ClientChooser<ClipboardWriter> {
    static constexpr std::string_view facility = "clipboard";
    static ClientChoice<ClipboardWriter> choose(ClientSet& clients);
};

}  // namespace nimbrel
