#pragma once

#include "platform/overlay/OverlayPanelClient.h"

namespace nimbrel {

// The desktop's overlay panels: each one a HUDPanel. Needs a QApplication; main thread only.
class DesktopOverlayPanelClient final : public OverlayPanelClient {
public:
    std::unique_ptr<OverlayPanel> createPanel(const Rect& frame) override;
    // X11 has no way to leave a window out of what another client reads from the screen.
    bool canExcludeFromScreenCapture() const override { return false; }
};

}  // namespace nimbrel
