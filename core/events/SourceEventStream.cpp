/*
 * Manages a source's single open channel: opening replaces the channel, yielding feeds it, and
 * closing or destruction finishes it.
 */
#include "core/events/SourceEventStream.h"

#include <utility>

namespace nimbrel {

SourceEventStream::SourceEventStream(Executor& consumerExecutor, std::size_t capacity)
    : consumerExecutor_(consumerExecutor), capacity_(capacity) {}

SourceEventStream::~SourceEventStream() {
    close();
}

std::shared_ptr<SourceEventStream::Stream> SourceEventStream::open() {
    close();
    stream_ = std::make_shared<Stream>(consumerExecutor_, capacity_);
    return stream_;
}

void SourceEventStream::yield(HUDEvent event) {
    if (stream_) {
        stream_->send(std::move(event));
    }
}

void SourceEventStream::close() {
    if (stream_) {
        // The member is emptied before finish() runs, so isOpen() is already false then and a
        // second close() does nothing.
        std::exchange(stream_, nullptr)->finish();
    }
}

}  // namespace nimbrel
