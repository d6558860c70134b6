#pragma once

#include <functional>
#include <vector>

#include "core/bluetooth/AudioRouteSnapshot.h"

namespace nimbrel {

// The sound server's default output and its Bluetooth outputs, as the Bluetooth audio source follows
// them. Its callbacks may come on any thread; the receiver hops to its own.
class AudioRouteMonitor {
public:
    // The current default output, whatever its transport. `isInitial` is true exactly once per start.
    using RouteHandler = std::function<void(AudioRouteSnapshot route, bool isInitial)>;
    // Every current Bluetooth output, ascending by UID, on each change of the output list. `isInitial`
    // is true exactly once per start.
    using OutputsHandler = std::function<void(std::vector<AudioRouteSnapshot> outputs, bool isInitial)>;

    virtual ~AudioRouteMonitor() = default;

    // Tears down an earlier start, then reports the current route and outputs as initial and every change
    // after. Returns at once.
    virtual void start(RouteHandler onChange, OutputsHandler onBluetoothOutputsChange) = 0;
    // Nothing is reported after it returns. Returns at once.
    virtual void stop() = 0;
    // False when the last start could not listen to changes of the default output, so no route event
    // comes. Any thread.
    virtual bool routeEventsAvailable() const = 0;

protected:
    AudioRouteMonitor() = default;
    AudioRouteMonitor(const AudioRouteMonitor&) = default;
    AudioRouteMonitor& operator=(const AudioRouteMonitor&) = default;
};

}  // namespace nimbrel
