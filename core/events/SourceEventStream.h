#pragma once

#include <cstddef>
#include <memory>

#include "core/concurrency/Channel.h"
#include "core/concurrency/Executor.h"
#include "core/events/HUDEvent.h"

namespace nimbrel {

// The stream through which a content source hands out its events: at most one open stream at a time,
// keeping the newest `capacity` undelivered events. Used on the source's (main) thread.
class SourceEventStream {
public:
    using Stream = Channel<HUDEvent>;

    // `consumerExecutor` resumes the consumer of each stream.
    SourceEventStream(Executor& consumerExecutor, std::size_t capacity);
    SourceEventStream(const SourceEventStream&) = delete;
    SourceEventStream& operator=(const SourceEventStream&) = delete;
    // Finishes the open stream, so that its consumer sees the end.
    ~SourceEventStream();

    // Finishes the open stream, if any, and opens a new one; from now on events go only into it.
    std::shared_ptr<Stream> open();
    // Delivers into the open stream; without one, the event is dropped.
    void yield(HUDEvent event);
    // Finishes the open stream and forgets it; events built afterwards are dropped.
    void close();

    bool isOpen() const { return stream_ != nullptr; }

private:
    Executor& consumerExecutor_;
    std::size_t capacity_;
    std::shared_ptr<Stream> stream_;
};

}  // namespace nimbrel
