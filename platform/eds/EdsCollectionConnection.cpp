/*
 * Keeps the stage of one connection, from waiting through connecting, connected and viewing to
 * read, and back to waiting at `end`. It opens nothing itself: the caller reports each step, and
 * the stored request number tells a current answer from a late one.
 */
#include "platform/eds/EdsCollectionConnection.h"

#include <utility>

namespace nimbrel {

bool EdsCollectionConnection::reading() const {
    switch (stage_) {
    case Stage::waiting:
        return !failure_;
    case Stage::connecting:
    case Stage::viewing:
        return true;
    case Stage::connected:
    case Stage::read:
        return false;
    }
    return false;
}

bool EdsCollectionConnection::connectsWhenFactoryAppears() const {
    return stage_ == Stage::waiting && !failure_ && endsInARow_ <= 1;
}

void EdsCollectionConnection::connect(std::uint64_t request) {
    stage_ = Stage::connecting;
    request_ = request;
}

bool EdsCollectionConnection::awaitsClient(std::uint64_t request) const {
    return stage_ == Stage::connecting && request_ == request;
}

bool EdsCollectionConnection::awaitsView(std::uint64_t request) const {
    return stage_ == Stage::viewing && request_ == request;
}

void EdsCollectionConnection::clientHeld() {
    stage_ = Stage::connected;
    request_ = 0;
}

void EdsCollectionConnection::openView(std::uint64_t request) {
    stage_ = Stage::viewing;
    request_ = request;
}

void EdsCollectionConnection::viewClosed() {
    if (stage_ == Stage::viewing || stage_ == Stage::read) clientHeld();
}

void EdsCollectionConnection::viewRead(MonotonicInstant now) {
    stage_ = Stage::read;
    // `endsInARow_` stays as it is: a connection that is read and soon ends still counts towards
    // the run that `connectsWhenFactoryAppears` limits.
    endsBeforeRead_ = 0;
    failure_.reset();
    if (!upSince_) upSince_ = now;
}

EdsCollectionConnection::Retry EdsCollectionConnection::end(std::string reason, bool serviceLeft,
                                                            MonotonicInstant now) {
    if (upSince_ && now - *upSince_ >= recoveredAfter) {
        endsInARow_ = 0;
        pause_.startOver();
    }
    upSince_.reset();
    stage_ = Stage::waiting;
    request_ = 0;
    if (serviceLeft) {
        ++endsInARow_;
        ++endsBeforeRead_;
    }
    // An end for another reason than the service leaving fails at once; a service that left fails
    // only when it has done so more than `maximumEndsBeforeRead` times since the last full read.
    if (!serviceLeft || endsBeforeRead_ > maximumEndsBeforeRead) failure_ = std::move(reason);
    return {.pauseMs = pause_.next(), .endsInARow = endsInARow_};
}

}  // namespace nimbrel
