#pragma once

#include <functional>

#include <QObject>

#include "platform/input/ScrollEventReader.h"

namespace nimbrel {

class HUDStore;

// The overlay's application-wide key and scroll monitor, one for the program. A key press of Escape goes
// the island's one road (IslandEscapeRoute::deliver) and is swallowed when the island took it. Each
// wheel event is read once, at the window it is delivered to, as a ScrollEvent and offered to `scroll`,
// which answers whether a consumer used it; a used event goes no further, any other goes on to its
// widget. The end of a touchpad gesture the reader finds by itself is offered the same way. Main
// thread only.
class OverlayInputMonitor final : public QObject {
public:
    using ScrollConsumer = std::function<bool(const ScrollEvent& event)>;

    // `clock` is the program's continuous clock; `devices` may be absent.
    OverlayInputMonitor(HUDStore& store, TimeSource& clock, ScrollDeviceClient* devices, ScrollConsumer scroll);
    ~OverlayInputMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HUDStore& store_;
    ScrollEventReader reader_;
    ScrollConsumer scroll_;
};

}  // namespace nimbrel
