#include "platform/shelf/WorkspaceOpeningChooser.h"

#include <memory>

#include "platform/shelf/DesktopWorkspaceOpening.h"

namespace nimbrel {

ClientChoice<WorkspaceOpening> ClientChooser<WorkspaceOpening>::choose(ClientSet&) {
    return {std::make_shared<DesktopWorkspaceOpening>(), "FileManager1"};
}

}  // namespace nimbrel
