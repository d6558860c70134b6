#pragma once

#include <memory>
#include <vector>

#include "core/concurrency/Task.h"
#include "core/events/SourceEventStream.h"

namespace nimbrel::testing_support {

// What a consumer of a source's stream has received, and whether the stream has ended.
struct Stream {
    std::vector<HUDEvent> events;
    bool finished = false;
};

// Moves what the stream yields into `into` until it ends.
Task collect(std::shared_ptr<SourceEventStream::Stream> stream, std::shared_ptr<Stream> into);

// Takes a new stream of the source, as the coordinator does before each start, and collects what
// arrives through the stream's executor.
template <typename Source>
std::shared_ptr<Stream> listen(Source& source) {
    auto stream = std::make_shared<Stream>();
    spawn(collect(source.events(), stream)).detach();
    return stream;
}

}  // namespace nimbrel::testing_support
