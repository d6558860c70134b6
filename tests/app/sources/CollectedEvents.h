#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/concurrency/Task.h"
#include "core/events/SourceEventStream.h"

namespace nimbrel::testing_support {

// What a source's stream delivered, and whether it was finished.
struct CollectedEvents {
    std::vector<HUDEvent> events;
    bool finished = false;
};

// Collects everything `stream` delivers into `into` until the stream is finished.
inline Task collect(std::shared_ptr<SourceEventStream::Stream> stream, std::shared_ptr<CollectedEvents> into) {
    while (auto event = co_await stream->next()) {
        into->events.push_back(std::move(*event));
    }
    into->finished = true;
}

}  // namespace nimbrel::testing_support
