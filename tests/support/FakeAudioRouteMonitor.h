#pragma once

#include <utility>
#include <vector>

#include "platform/bluetooth/AudioRouteMonitor.h"

namespace nimbrel::testing_support {

// A route monitor the test drives: it reports what the test says, on the test's thread, as the sound
// server would through a real monitor.
class FakeAudioRouteMonitor final : public AudioRouteMonitor {
public:
    void start(RouteHandler onChange, OutputsHandler onBluetoothOutputsChange) override {
        onChange_ = std::move(onChange);
        onOutputs_ = std::move(onBluetoothOutputsChange);
        ++starts;
    }
    void stop() override {
        onChange_ = nullptr;
        onOutputs_ = nullptr;
    }
    bool routeEventsAvailable() const override { return routeEvents; }

    void reportRoute(const AudioRouteSnapshot& route, bool isInitial) const {
        if (onChange_) {
            onChange_(route, isInitial);
        }
    }
    void reportOutputs(const std::vector<AudioRouteSnapshot>& outputs, bool isInitial) const {
        if (onOutputs_) {
            onOutputs_(outputs, isInitial);
        }
    }

    bool routeEvents = true;
    int starts = 0;

private:
    RouteHandler onChange_;
    OutputsHandler onOutputs_;
};

}  // namespace nimbrel::testing_support
