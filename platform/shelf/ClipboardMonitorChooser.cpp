/*
 * Asks for the X11 monitor first, giving it the client set's main executor, and takes the Qt
 * monitor only when that create call yields nothing.
 */
#include "platform/shelf/ClipboardMonitorChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/shelf/QtClipboardMonitor.h"
#include "platform/shelf/X11ClipboardMonitor.h"

namespace nimbrel {

ClientChoice<ClipboardMonitor> ClientChooser<ClipboardMonitor>::choose(ClientSet& clients) {
    if (auto monitor = X11ClipboardMonitor::create(clients.context().mainExecutor)) {
        return {std::move(monitor), "X11"};
    }
    return {std::make_shared<QtClipboardMonitor>(), "Qt"};
}

}  // namespace nimbrel
