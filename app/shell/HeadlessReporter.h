#pragma once

#include <optional>
#include <ostream>

#include "app/shell/HUDStore.h"

namespace nimbrel {

// Writes what the island does as text, one line per change, for runs without a screen:
//
//     mode compact
//     presented 6f1c… appMessage app.test
//     mode peek 6f1c…
//     updated 6f1c… appMessage app.test
//     dismissed 6f1c…
//
// A line is written for each change of the island's mode and for each event the island starts to
// present, replaces in place or stops presenting. Each line is flushed at once. Main thread only; the
// store and the stream must outlive the reporter.
class HeadlessReporter {
public:
    HeadlessReporter(const HUDStore& store, std::ostream& out);
    HeadlessReporter(const HeadlessReporter&) = delete;
    HeadlessReporter& operator=(const HeadlessReporter&) = delete;

private:
    void reportMode(const HUDMode& mode);
    void reportActiveEvent(const std::optional<HUDEvent>& event);
    void writeEvent(const char* what, const HUDEvent& event);

    std::ostream& out_;
    std::optional<HUDEvent> shown_;
    Subscription modeObservation_;
    Subscription eventObservation_;
};

}  // namespace nimbrel
