/*
 * Gives the router tests event building, readable output printing and a fixture whose reader task
 * moves the router's outputs into a vector. A test sets the clock, calls the router, then takes
 * the batch with outputs(), which first runs the executor so the reader can catch up.
 */
#include "tests/core/events/RouterFixture.h"

#include <utility>

#include "tests/support/EventBuilder.h"

namespace nimbrel {

void PrintTo(const RouterOutput& output, std::ostream* stream) {
    // Indexed by the numeric value of the kind, so the order must match the enumerators.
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

HUDEvent makeEvent(const EventSpec& spec) {
    EventBuilder event = EventBuilder::message(spec.number);
    event.kind = spec.kind;
    event.semanticKey = spec.key;
    event.priority = spec.priority;
    event.createdAt = spec.createdAt;
    event.staleAfter = spec.staleAfter;
    return event.build();
}

Task collectOutputs(std::shared_ptr<EventRouter::OutputStream> stream, std::vector<RouterOutput>* sink) {
    while (auto output = co_await stream->next()) {
        sink->push_back(std::move(*output));
    }
}

PresentationPolicy policyWithDepth(std::size_t depth) {
    PresentationPolicy policy = PresentationPolicy::defaultPolicy();
    policy.maxQueueDepth = depth;
    return policy;
}

RouterFixture::RouterFixture(PresentationPolicy policy) : router(clock, executor, std::move(policy)) {
    reader = spawn(collectOutputs(router.outputs(), &received));
}

RouterFixture::~RouterFixture() {
    // Running the executor after the cancel lets the reader finish while the vector it writes to
    // still exists.
    reader.cancel();
    executor.runUntilIdle();
}

void RouterFixture::at(MonotonicInstant time) {
    // Takes an absolute time: with the clock at 4 s, at(10 s) advances it by 6 s.
    clock.advance(time - clock.now());
}

std::vector<RouterOutput> RouterFixture::outputs() {
    executor.runUntilIdle();
    return std::exchange(received, {});
}

}  // namespace nimbrel::testing_support
