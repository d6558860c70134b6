/*
 * Drains a stream into a shared record; by-value pointers keep both alive while the coroutine is
 * suspended.
 */
#include "tests/app/sources/CollectedStream.h"

#include <utility>

namespace nimbrel::testing_support {

Task collect(std::shared_ptr<SourceEventStream::Stream> stream, std::shared_ptr<Stream> into) {
    while (auto event = co_await stream->next()) {
        into->events.push_back(std::move(*event));
    }
    into->finished = true;
}

}  // namespace nimbrel::testing_support
