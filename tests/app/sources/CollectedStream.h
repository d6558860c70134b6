#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/concurrency/Task.h"
#include "core/events/SourceEventStream.h"

namespace nimbrel::testing_support {

// What a consumer of a source's stream has received, and whether the stream has ended.
struct Stream {
    std::vector<HUDEvent> events;
    bool finished = false;
};

inline Task collect(std::shared_ptr<SourceEventStream::Stream> stream, std::shared_ptr<Stream> into) {
    while (auto event = co_await stream->next()) {
        into->events.push_back(std::move(*event));
    }
    into->finished = true;
}

// Takes a new stream of the source, as the coordinator does before each start, and collects what
// arrives through the stream's executor.
template <typename Source>
std::shared_ptr<Stream> listen(Source& source) {
    auto stream = std::make_shared<Stream>();
    spawn(collect(source.events(), stream)).detach();
    return stream;
}

}  // namespace nimbrel::testing_support
