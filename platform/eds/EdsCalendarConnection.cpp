/*
 * Tracks one connection as a set of stages; the caller makes the requests and reports them here
 * with their numbers. An answer counts if its number matches the one awaited, so late answers to
 * replaced requests can be told apart. An end leads back to waiting and yields the pause that the
 * caller passes to waitOut.
 */
#include "platform/eds/EdsCalendarConnection.h"

#include <utility>

namespace nimbrel {

bool EdsCalendarConnection::reading() const {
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

bool EdsCalendarConnection::connectsWhenFactoryAppears() const {
    return stage_ == Stage::waiting && !failure_ && endsInARow_ <= 1;
}

void EdsCalendarConnection::connect(std::uint64_t request) {
    pauseWait_.stop();
    stage_ = Stage::connecting;
    request_ = request;
    syncRequest_ = 0;
}

bool EdsCalendarConnection::awaitsClient(std::uint64_t request) const {
    return stage_ == Stage::connecting && request_ == request;
}

bool EdsCalendarConnection::awaitsView(std::uint64_t request) const {
    return stage_ == Stage::viewing && request_ == request;
}

void EdsCalendarConnection::clientHeld() {
    stage_ = Stage::connected;
    request_ = 0;
}

void EdsCalendarConnection::openView(std::uint64_t request) {
    stage_ = Stage::viewing;
    request_ = request;
}

void EdsCalendarConnection::viewClosed() {
    leftOutRequest_ = 0;
    if (stage_ == Stage::viewing || stage_ == Stage::read) clientHeld();
}

void EdsCalendarConnection::viewRead(MonotonicInstant now) {
    stage_ = Stage::read;
    endsBeforeRead_ = 0;
    failure_.reset();
    if (!upSince_) upSince_ = now;
}

EdsCalendarConnection::Retry EdsCalendarConnection::end(std::string reason, bool serviceLeft, MonotonicInstant now) {
    // Recovery is judged at the end itself: a view read at 10 s and ended at 45 s was up for 35 s,
    // so the count restarts and this end becomes the first.
    if (upSince_ && now - *upSince_ >= recoveredAfter) {
        endsInARow_ = 0;
        pause_.startOver();
    }
    upSince_.reset();
    stage_ = Stage::waiting;
    request_ = 0;
    syncRequest_ = 0;
    leftOutRequest_ = 0;
    if (serviceLeft) {
        ++endsInARow_;
        ++endsBeforeRead_;
    }
    // With a bound of 2, the first and second ends before a read set no failure; the third does.
    if (!serviceLeft || endsBeforeRead_ > maximumEndsBeforeRead) failure_ = std::move(reason);
    return {.pauseMs = pause_.next(), .endsInARow = endsInARow_};
}

void EdsCalendarConnection::waitOut(GMainContext* context, unsigned pauseMs, std::function<void()> connectAgain) {
    pauseWait_.start(context, pauseMs, std::move(connectAgain));
}

}  // namespace nimbrel
