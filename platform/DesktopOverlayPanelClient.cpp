/*
 * Each call makes a fresh HUDPanel for the frame, owned by the caller.
 */
#include "platform/DesktopOverlayPanelClient.h"

#include "platform/HUDPanel.h"

namespace nimbrel {

std::unique_ptr<OverlayPanel> DesktopOverlayPanelClient::createPanel(const Rect& frame) {
    return std::make_unique<HUDPanel>(frame);
}

}  // namespace nimbrel
