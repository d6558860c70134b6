#pragma once

#include <memory>

#include "core/display/Rect.h"
#include "platform/overlay/OverlayPanel.h"

namespace nimbrel {

// Makes the island's overlay panels: one per display that carries the island. Main thread only.
class OverlayPanelClient {
public:
    virtual ~OverlayPanelClient() = default;

    // A new panel on `frame` (global points), passive and ordered out.
    virtual std::unique_ptr<OverlayPanel> createPanel(const Rect& frame) = 0;
    // Whether the window system can leave the panels out of screen captures and recordings.
    virtual bool canExcludeFromScreenCapture() const = 0;

protected:
    OverlayPanelClient() = default;
    OverlayPanelClient(const OverlayPanelClient&) = default;
    OverlayPanelClient& operator=(const OverlayPanelClient&) = default;
};

}  // namespace nimbrel
