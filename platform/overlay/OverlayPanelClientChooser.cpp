/*
 * Answers each request with a new desktop panel client, whatever client set it is given.
 */
#include "platform/overlay/OverlayPanelClientChooser.h"

#include <memory>

#include <QGuiApplication>

#include "platform/overlay/DesktopOverlayPanelClient.h"

namespace nimbrel {

ClientChoice<OverlayPanelClient> ClientChooser<OverlayPanelClient>::choose(ClientSet&) {
    // Call once QGuiApplication exists, as the platform name is empty before; on xcb this gives
    // "Qt xcb".
    return {std::make_shared<DesktopOverlayPanelClient>(), "Qt " + QGuiApplication::platformName().toStdString()};
}

}  // namespace nimbrel
