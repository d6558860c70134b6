#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/shell/HUDStore.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel::testing_support {

// An event numbered `number` under the semantic key of sample `keyOf`: the router merges it into that one.
HUDEvent sampleUnderKey(std::uint8_t number, std::uint8_t keyOf, std::optional<Duration> peekDuration = std::nullopt,
                        HUDPriority priority = HUDPriority::normal, HUDKind kind = HUDKind::appMessage);

// An event numbered `number` with its own semantic key.
HUDEvent sampleEvent(std::uint8_t number, std::optional<Duration> peekDuration = std::nullopt,
                     HUDPriority priority = HUDPriority::normal, HUDKind kind = HUDKind::appMessage);

struct ModeReport {
    HUDMode mode;
    bool keyboardMode;
    bool operator==(const ModeReport&) const = default;
};

// Readable failures: "peek 01000000-… keyboard".
void PrintTo(const ModeReport& report, std::ostream* stream);

// A store between a real router and the test, on a hand-driven clock and a hand-run main executor.
// The test plays the main thread: settle() runs everything that is due.
class HUDStoreFixture : public ::testing::Test {
protected:
    HUDStoreFixture();
    ~HUDStoreFixture() override;

    void settle();
    void advance(Duration delta);
    // Applies the input and lets the router hear of it.
    bool apply(const HUDInput& input);
    void submit(HUDEvent event);
    const HUDMode& mode();

    ManualTimeSource clock;
    ManualExecutor main;
    std::shared_ptr<EventRouter> router;
    std::shared_ptr<HUDStore> store;
    std::vector<ModeReport> modeReports;
    Subscription modeObservation;
};

}  // namespace nimbrel::testing_support
