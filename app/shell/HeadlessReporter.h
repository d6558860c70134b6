#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/shell/HUDStore.h"

namespace nimbrel {

// Writes what the island shows as text, one line per change, for runs without a screen:
//
//     mode compact
//     peek  volume  40%, Speakers
//     peek  volume  45%, Speakers
//     mode compact
//
// Each change of the island's mode but to a peek is a "mode" line; each event the island starts to
// show, or shows anew in place, is a "peek" line with the event's kind and what it reads (as assistive
// technologies read it out). Each line is flushed at once. Main thread only; the store and the stream
// must outlive the reporter.
class HeadlessReporter {
public:
    // What an event reads, in one line.
    using Reading = std::function<std::string(const HUDEvent&)>;

    HeadlessReporter(const HUDStore& store, std::ostream& out, Reading reading);
    HeadlessReporter(const HeadlessReporter&) = delete;
    HeadlessReporter& operator=(const HeadlessReporter&) = delete;

private:
    void reportMode(const HUDMode& mode);
    void reportActiveEvent(const std::optional<HUDEvent>& event);

    std::ostream& out_;
    Reading reading_;
    Subscription modeObservation_;
    Subscription eventObservation_;
};

}  // namespace nimbrel
