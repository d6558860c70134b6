/*
 * Offers the server's sinks as selectable outputs by running each request as one or more blocking
 * calls on the routing connection. `start` opens that connection and takes a first reading, and
 * only when both succeed does the active flag allow `selectOutput`. Every snapshot handed out
 * comes from a fresh reading in `readLocked`, as nothing is cached between calls.
 */
#include "platform/system/PulseAudioSystemRoutingBackend.h"

#include <utility>

#include "platform/AppLogger.h"

namespace nimbrel {

PulseAudioSystemRoutingBackend::PulseAudioSystemRoutingBackend(std::shared_ptr<PulseAudioConnection> connection,
                                                               std::string fallbackName,
                                                               std::chrono::milliseconds answerDeadline)
    : connection_(std::move(connection), answerDeadline), fallbackName_(std::move(fallbackName)) {}

SystemControlResult<SystemAudioRoutingSnapshot> PulseAudioSystemRoutingBackend::start(
    SystemControlEventHandler onEvent) {
    const std::lock_guard lock(operationLock_);
    // Cleared first, so a restart that fails leaves selecting refused even if an earlier start had
    // succeeded.
    isActive_ = false;
    if (!connection_.open(std::move(onEvent))) {
        return SystemControlFailure::monitoringUnavailable;
    }
    // A connection lost before the first reading is reported when it is back.
    auto first = readLocked(SystemControlFailure::monitoringUnavailable);
    if (std::holds_alternative<SystemControlFailure>(first)) {
        // The connection stays open here, so its events still reach the handler although selecting
        // is refused.
        return first;
    }
    isActive_ = true;
    return first;
}

void PulseAudioSystemRoutingBackend::stop() {
    isActive_ = false;
    connection_.close();
}

SystemControlResult<SystemAudioRoutingSnapshot> PulseAudioSystemRoutingBackend::snapshot() {
    const std::lock_guard lock(operationLock_);
    return readLocked(SystemControlFailure::operationFailed);
}

SystemControlResult<SystemAudioRoutingSnapshot> PulseAudioSystemRoutingBackend::selectOutput(const std::string& id) {
    const std::lock_guard lock(operationLock_);
    if (!isActive_) return SystemControlFailure::monitoringUnavailable;
    // The id may come from an older snapshot, so it is looked up among the sinks of this moment;
    // one that has gone gives `outputRemoved`, and nothing is written.
    const auto sinks = connection_.read();
    if (!sinks) return SystemControlFailure::operationFailed;
    const auto sink = SoundServerRouting::sinkNamed(*sinks, id);
    if (!sink) return SystemControlFailure::outputRemoved;
    if (!connection_.setDefaultSink(*sink)) {
        AppLogger::sources().error(QStringLiteral("default sink write failed: %1").arg(QString::fromStdString(*sink)));
        return SystemControlFailure::operationFailed;
    }
    auto after = readLocked(SystemControlFailure::operationFailed);
    const auto* routed = std::get_if<SystemAudioRoutingSnapshot>(&after);
    if (routed == nullptr) return after;
    // The server accepting the write is not enough: if the reading shows another output selected,
    // perhaps because another program switched in between, the call fails.
    if (routed->selectedID != SoundServerRouting::trimmed(id)) return SystemControlFailure::operationFailed;
    return after;
}

// The caller picks the failure to report: a first reading that fails means monitoring is
// unavailable, a later one only that the operation failed.
SystemControlResult<SystemAudioRoutingSnapshot> PulseAudioSystemRoutingBackend::readLocked(
    SystemControlFailure whenUnread) {
    const auto sinks = connection_.read();
    if (!sinks) {
        AppLogger::sources().error(QStringLiteral("sink list read failed"));
        return whenUnread;
    }
    return SoundServerRouting::snapshot(*sinks, fallbackName_);
}

}  // namespace nimbrel
