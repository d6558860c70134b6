#include "platform/shelf/ClipboardMonitorChooser.h"

#include <memory>

#include "platform/shelf/QtClipboardMonitor.h"

namespace nimbrel {

ClientChoice<ClipboardMonitor> ClientChooser<ClipboardMonitor>::choose(ClientSet&) {
    return {std::make_shared<QtClipboardMonitor>(), "Qt"};
}

}  // namespace nimbrel
