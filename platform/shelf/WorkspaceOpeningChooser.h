#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/shelf/WorkspaceOpening.h"

namespace nimbrel {

// Shelf files always open with the desktop's default applications and show in its file manager.
template <>
struct ClientChooser<WorkspaceOpening> {
    static constexpr std::string_view facility = "file manager";
    static ClientChoice<WorkspaceOpening> choose(ClientSet& clients);
};

}  // namespace nimbrel
