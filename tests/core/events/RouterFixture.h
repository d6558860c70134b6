#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "core/concurrency/Task.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {

// Readable test failures: "present 01000000-…", "dismiss 03000000-… dropped", "resync none".
inline void PrintTo(const RouterOutput& output, std::ostream* stream) {
    static constexpr const char* kinds[] = {"present", "update", "dismiss", "resync"};
    *stream << kinds[static_cast<int>(output.kind())] << ' ';
    if (output.kind() == RouterOutput::Kind::resync && !output.event()) {
        *stream << "none";
        return;
    }
    *stream << output.eventID().string();
    if (output.dismissReason()) {
        *stream << (*output.dismissReason() == DismissReason::completed ? " completed" : " dropped");
    }
}

}  // namespace nimbrel

namespace nimbrel::testing_support {

// What the router's tests vary in a numbered message (EventBuilder::message), in the order they name it.
struct EventSpec {
    std::uint8_t number;
    HUDKind kind;
    std::string key;
    HUDPriority priority;
    MonotonicInstant createdAt{};
    std::optional<Duration> staleAfter{};
};

inline HUDEvent makeEvent(const EventSpec& spec) {
    EventBuilder event = EventBuilder::message(spec.number);
    event.kind = spec.kind;
    event.semanticKey = spec.key;
    event.priority = spec.priority;
    event.createdAt = spec.createdAt;
    event.staleAfter = spec.staleAfter;
    return event.build();
}

inline Task collectOutputs(std::shared_ptr<EventRouter::OutputStream> stream, std::vector<RouterOutput>* sink) {
    while (auto output = co_await stream->next()) {
        sink->push_back(std::move(*output));
    }
}

inline PresentationPolicy policyWithDepth(std::size_t depth) {
    PresentationPolicy policy = PresentationPolicy::defaultPolicy();
    policy.maxQueueDepth = depth;
    return policy;
}

// A router on a hand-driven clock with a reader attached to its output stream.
class RouterFixture : public ::testing::Test {
protected:
    explicit RouterFixture(PresentationPolicy policy = PresentationPolicy::defaultPolicy())
        : router(clock, executor, std::move(policy)) {
        reader = spawn(collectOutputs(router.outputs(), &received));
    }
    ~RouterFixture() override {
        reader.cancel();
        executor.runUntilIdle();
    }

    void at(MonotonicInstant time) { clock.advance(time - clock.now()); }

    // The outputs written since the last call.
    std::vector<RouterOutput> outputs() {
        executor.runUntilIdle();
        return std::exchange(received, {});
    }

    ManualTimeSource clock;
    ManualExecutor executor;
    EventRouter router;
    std::vector<RouterOutput> received;
    TaskHandle reader;
};

}  // namespace nimbrel::testing_support
