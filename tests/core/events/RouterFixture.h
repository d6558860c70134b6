#pragma once

#include <gtest/gtest.h>

#include <cstddef>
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

namespace nimbrel {

// Readable test failures: "present 01000000-…", "dismiss 03000000-… dropped", "resync none".
void PrintTo(const RouterOutput& output, std::ostream* stream);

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

HUDEvent makeEvent(const EventSpec& spec);

Task collectOutputs(std::shared_ptr<EventRouter::OutputStream> stream, std::vector<RouterOutput>* sink);

PresentationPolicy policyWithDepth(std::size_t depth);

// A router on a hand-driven clock with a reader attached to its output stream.
class RouterFixture : public ::testing::Test {
protected:
    explicit RouterFixture(PresentationPolicy policy = PresentationPolicy::defaultPolicy());
    ~RouterFixture() override;

    void at(MonotonicInstant time);

    // The outputs written since the last call.
    std::vector<RouterOutput> outputs();

    ManualTimeSource clock;
    ManualExecutor executor;
    EventRouter router;
    std::vector<RouterOutput> received;
    TaskHandle reader;
};

}  // namespace nimbrel::testing_support
