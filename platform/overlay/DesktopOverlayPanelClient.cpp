/*
 * Makes each overlay panel as a new HUDPanel, owned by the caller.
 */
#include "platform/overlay/DesktopOverlayPanelClient.h"

#include "platform/overlay/HUDPanel.h"

namespace nimbrel {

std::unique_ptr<OverlayPanel> DesktopOverlayPanelClient::createPanel(const Rect& frame) {
    return std::make_unique<HUDPanel>(frame);
}

}  // namespace nimbrel
