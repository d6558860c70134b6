#pragma once

#include <memory>

#include "core/events/SourceCapabilities.h"
#include "core/events/SourceEventStream.h"
#include "core/events/SourceID.h"

namespace nimbrel {

// The contract of every content source. A source is confined to the main thread: every member is
// called there. It moves between stopped (after construction, after stop(), also after a failed
// start()) and running (after a successful start()).
//
// Callers rely on this order: ask for events(), start consuming that stream, only then start(), so
// that nothing built during start-up is lost. A source yields every event it builds; filtering by
// the settings is the consumer's business.
class HUDSource {
public:
    virtual ~HUDSource() = default;

    // The source's own named identifier, fixed for its lifetime.
    virtual const SourceID& id() const = 0;

    // Finishes the stream returned before, if any, and returns a new one keeping the newest N
    // undelivered events (SourceEventStream::open). Events built while there is no stream (before
    // the first call, after stop()) are dropped.
    virtual std::shared_ptr<SourceEventStream::Stream> events() = 0;

    // The current readiness, whose sourceID is id(); a stopped source answers `disabled`. May be asked
    // at any time, running or not.
    virtual SourceCapabilities capabilities() const = 0;

    // Begins observing and publishing. May throw; the system's own sources never do and report
    // missing permission, hardware or software through capabilities() instead.
    virtual void start() = 0;

    // Ends all observation, cancels the source's pending work, finishes the current stream and
    // forgets it. Safe after a failed start().
    virtual void stop() noexcept = 0;
};

}  // namespace nimbrel
