#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/HUDStore.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/events/PresentationPolicy.h"
#include "core/events/SerialEventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel::testing_support {

// An event numbered `number` under the semantic key of sample `keyOf`: the router merges it into that one.
inline HUDEvent sampleUnderKey(std::uint8_t number, std::uint8_t keyOf,
                               std::optional<Duration> peekDuration = std::nullopt,
                               HUDPriority priority = HUDPriority::normal, HUDKind kind = HUDKind::appMessage) {
    EventBuilder sample = EventBuilder::message(number);
    sample.kind = kind;
    sample.semanticKey = "sample." + std::to_string(keyOf);
    sample.priority = priority;
    sample.peekDuration = peekDuration;
    return sample.build();
}

// An event numbered `number` with its own semantic key.
inline HUDEvent sampleEvent(std::uint8_t number, std::optional<Duration> peekDuration = std::nullopt,
                            HUDPriority priority = HUDPriority::normal, HUDKind kind = HUDKind::appMessage) {
    return sampleUnderKey(number, number, peekDuration, priority, kind);
}

struct ModeReport {
    HUDMode mode;
    bool keyboardMode;
    bool operator==(const ModeReport&) const = default;
};

// Readable failures: "peek 01000000-… keyboard".
inline void PrintTo(const ModeReport& report, std::ostream* stream) {
    static constexpr const char* kinds[] = {"hidden", "compact", "peek", "expanded", "pinned"};
    *stream << kinds[static_cast<int>(report.mode.kind())];
    if (const auto id = report.mode.peekEventID()) {
        *stream << ' ' << id->string();
    }
    *stream << (report.keyboardMode ? " keyboard" : "");
}

// A store between a real router and the test, on a hand-driven clock and a hand-run main executor.
// The test plays the main thread: settle() runs everything that is due.
class HUDStoreFixture : public ::testing::Test {
protected:
    HUDStoreFixture() {
        modeObservation = store->addModeObserver([this](const HUDMode& mode, bool keyboard) {
            modeReports.push_back({mode, keyboard});
        });
        store->startConsuming();
        settle();
    }
    ~HUDStoreFixture() override {
        store->stop();
        settle();
    }

    void settle() { main.runUntilIdle(); }
    void advance(Duration delta) {
        clock.advance(delta);
        settle();
    }
    // Applies the input and lets the router hear of it.
    bool apply(const HUDInput& input) {
        const bool accepted = store->apply(input);
        settle();
        return accepted;
    }
    void submit(HUDEvent event) {
        router->submit(std::move(event));
        settle();
    }
    const HUDMode& mode() { return store->mode().value(); }

    ManualTimeSource clock;
    ManualExecutor main;
    std::shared_ptr<EventRouter> router =
        std::make_shared<EventRouter>(clock, main, PresentationPolicy::defaultPolicy());
    std::shared_ptr<HUDStore> store = HUDStore::create(SerialEventRouter(router, main), clock, main);
    std::vector<ModeReport> modeReports;
    Subscription modeObservation;
};

}  // namespace nimbrel::testing_support
