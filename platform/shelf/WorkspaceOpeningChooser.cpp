/*
 * Answers each request for a WorkspaceOpening with a DesktopWorkspaceOpening built on the session
 * bus, with no alternative to weigh.
 */
#include "platform/shelf/WorkspaceOpeningChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/shelf/DesktopWorkspaceOpening.h"

namespace nimbrel {

ClientChoice<WorkspaceOpening> ClientChooser<WorkspaceOpening>::choose(ClientSet& clients) {
    return {std::make_shared<DesktopWorkspaceOpening>(clients.context().buses.session), "FileManager1"};
}

}  // namespace nimbrel
