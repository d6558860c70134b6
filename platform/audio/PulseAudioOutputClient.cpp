/*
 * Passes volume and mute calls to a session that exists only between start and stop. Each start
 * makes a new session on the same connection, so nothing read about a sink carries over from one
 * start to the next. Without a session the calls do nothing.
 */
#include "platform/audio/PulseAudioOutputClient.h"

#include <utility>

namespace nimbrel {

PulseAudioOutputClient::PulseAudioOutputClient(std::shared_ptr<Executor> mainExecutor,
                                               std::shared_ptr<PulseAudioConnection> connection)
    : mainExecutor_(std::move(mainExecutor)), connection_(std::move(connection)) {}

PulseAudioOutputClient::~PulseAudioOutputClient() = default;

std::optional<std::int32_t> PulseAudioOutputClient::listenerFailureStatus() const {
    return session_ ? session_->subscriptionFailure() : std::nullopt;
}

void PulseAudioOutputClient::start(ChangeHandler onChange) {
    // Held here too: the handler may stop the client while the first connection attempt reports.
    const auto session = std::make_shared<PulseAudioOutputSession>(mainExecutor_, connection_, std::move(onChange));
    // Stored before begin, so a stop made by the handler finds this session, and a session left
    // from an earlier start is let go before the new one attaches.
    session_ = session;
    session->begin();
}

void PulseAudioOutputClient::stop() {
    session_.reset();
}

void PulseAudioOutputClient::setVolume(double level) {
    if (session_) {
        session_->setVolume(level);
    }
}

void PulseAudioOutputClient::toggleMute() {
    if (session_) {
        session_->toggleMute();
    }
}

}  // namespace nimbrel
