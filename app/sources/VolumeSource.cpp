/*
 * Turns the audio client's reports into hub state and stream events. Starting binds the client
 * with a callback tied to the current generation; a report that passes its checks is cleaned,
 * written to the hub, compared with the last state and stored as the new one. The stored state
 * also decides whether volume and mute requests reach the client. A request itself touches neither
 * hub nor stream: its effect shows when the client reports it.
 */
#include "app/sources/VolumeSource.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/design/NimbrelLocalization.h"
#include "core/text/CanonicalText.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

constexpr Duration volumePeek = Duration::milliseconds(1600);
constexpr Duration volumeStaleAfter = Duration::seconds(5);
constexpr Duration devicePeek = Duration::seconds(3);
constexpr Duration deviceStaleAfter = Duration::seconds(10);

VolumeContent contentOf(const AudioOutputState& state) {
    return {.level = state.scalarVolume, .isMuted = state.isMuted, .deviceName = state.deviceName};
}

// The symbol of a newly connected output: what it plays through, a speaker where that is not known.
const char* outputSymbol(AudioOutputKind kind) {
    switch (kind) {
    case AudioOutputKind::headphones:
        return "headphones";
    case AudioOutputKind::display:
        return "display";
    case AudioOutputKind::usb:
        return "cable.connector";
    case AudioOutputKind::bluetooth:
        return "dot.radiowaves.left.and.right";
    case AudioOutputKind::speakers:
    case AudioOutputKind::unknown:
        break;
    }
    return "speaker.wave.2.fill";
}

// Levels both absent, or both present and equal.
bool sameLevelAndMute(const AudioOutputState& a, const AudioOutputState& b) {
    return a.scalarVolume == b.scalarVolume && a.isMuted == b.isMuted;
}

}  // namespace

std::shared_ptr<VolumeSource> VolumeSource::create(TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                                                   std::shared_ptr<AudioOutputClient> client,
                                                   bool desktopShowsVolumePopup, Executor& mainExecutor) {
    return std::make_shared<VolumeSource>(Passkey(), clock, std::move(hub), std::move(client), desktopShowsVolumePopup,
                                          mainExecutor);
}

VolumeSource::VolumeSource(Passkey, TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                           std::shared_ptr<AudioOutputClient> client, bool desktopShowsVolumePopup,
                           Executor& mainExecutor)
    : clock_(clock),
      hub_(std::move(hub)),
      client_(std::move(client)),
      desktopShowsVolumePopup_(desktopShowsVolumePopup),
      stream_(mainExecutor, streamCapacity) {}

std::shared_ptr<SourceEventStream::Stream> VolumeSource::events() {
    affinity_.check();
    return stream_.open();
}

SourceCapabilities VolumeSource::capabilities() const {
    affinity_.check();
    SourceCapabilities record{.sourceID = id(), .state = CapabilityState::active};
    // The first match wins: a stopped source reads as disabled even if its listener failed, and a
    // listener failure hides a missing output. An output without a scalar volume adds only a
    // detail; the state stays active.
    if (!enabled_) {
        record.state = CapabilityState::disabled;
    } else if (const auto status = client_->listenerFailureStatus()) {
        record.state = CapabilityState::failed;
        record.detail = "audio output listener registration failed (status " + std::to_string(*status) + ")";
    } else if (lastState_ && !lastState_->isAvailable) {
        record.state = CapabilityState::unsupported;
        record.detail = "no default audio output available";
    } else if (scalarUnavailable_) {
        record.detail = "current output device has no scalar volume";
    }
    return record;
}

void VolumeSource::start() {
    affinity_.check();
    if (enabled_) {
        return;
    }
    enabled_ = true;
    // Loading is set before binding, so a state reported during the client's start is not
    // overwritten by it.
    hub_->setVolume({.phase = SystemSourcePhase::loading});
    bindClient();
}

void VolumeSource::stop() noexcept {
    affinity_.check();
    enabled_ = false;
    // A new generation makes reports of the old binding stale. Clearing the enabled flag alone
    // would not do: after a restart the flag is true again, and only the generation tells a late
    // report apart.
    ++clientGeneration_;
    hub_->setVolume({.phase = SystemSourcePhase::disabled});
    client_->stop();
    stream_.close();
    // With no last state, requests are refused and the first report after a restart is a baseline.
    lastState_.reset();
}

void VolumeSource::setVolume(double level) {
    affinity_.check();
    // Between starting and the first report there is no last state, so requests are dropped, not
    // queued.
    if (acceptsRequests() && std::isfinite(level)) {
        client_->setVolume(level);
    }
}

void VolumeSource::toggleMute() {
    affinity_.check();
    if (acceptsRequests()) {
        client_->toggleMute();
    }
}

void VolumeSource::rebindAfterWake() {
    affinity_.check();
    if (!enabled_) {
        return;
    }
    // The last state is kept across the rebind, so requests still pass meanwhile. The new
    // binding's first report is therefore silent only through its initial flag.
    client_->stop();
    bindClient();
    AppLogger::sources().info(QStringLiteral("volume audio output listener rebound after wake"));
}

bool VolumeSource::acceptsRequests() const {
    return enabled_ && lastState_ && lastState_->isAvailable;
}

// The client reports on the main thread; a report of an earlier binding finds another generation.
void VolumeSource::bindClient() {
    // Start, stop and start again give generations 1, 2 and 3; a late report carrying 1 then fails
    // the comparison. The weak reference keeps the callback from extending the source's life.
    const std::uint64_t generation = ++clientGeneration_;
    client_->start([weakSource = lifetime_.weak(), generation](const AudioOutputState& state, bool isInitial) {
        const auto source = weakSource.get();
        if (source && source->enabled_ && source->clientGeneration_ == generation) {
            source->handle(state, isInitial);
        }
    });
}

void VolumeSource::handle(AudioOutputState state, bool isInitial) {
    affinity_.check();
    // Cleaning comes first, so the hub, the comparison and the stored state share one level: after
    // 1.0, a raw 1.2 is clamped to 1 and announces nothing.
    if (state.scalarVolume) {
        state.scalarVolume = trustedScalarVolume(*state.scalarVolume);
    }
    scalarUnavailable_ = !state.scalarVolume;
    if (!state.isAvailable) {
        hub_->setVolume({.phase = SystemSourcePhase::unavailable});
        // Storing the unavailable state refuses requests and makes the next available report a
        // baseline.
        lastState_ = std::move(state);
        return;
    }
    // The hub is updated before the baseline check, so views also get the states that emit no
    // event.
    hub_->setVolume({.phase = SystemSourcePhase::ready, .value = contentOf(state)});
    const bool baseline = !lastState_ || isInitial || !lastState_->isAvailable;
    if (baseline) {
        lastState_ = std::move(state);
        return;
    }
    // A device change takes precedence over the level: going from one output at 0.4 to another at
    // 0.7 emits at most the device event.
    if (!canonicallyEqual(state.deviceName, lastState_->deviceName)) {
        // A desktop with its own volume popup announces the new device itself; no volume peek for a
        // device change.
        if (!desktopShowsVolumePopup_) {
            emit(deviceEvent(state));
        }
    } else if (!sameLevelAndMute(state, *lastState_)) {
        emit(volumeEvent(state));
    }
    // Stored last, because the comparisons need the previous state and the move empties this one.
    // It also runs when the device event was held back, so later levels are compared on the new
    // device.
    lastState_ = std::move(state);
}

void VolumeSource::emit(HUDEvent event) {
    // Without an open stream the event is dropped; the hub already holds the new state.
    if (stream_.isOpen()) {
        stream_.yield(std::move(event));
    }
}

HUDEvent VolumeSource::volumeEvent(const AudioOutputState& state) const {
    return makeEvent("volume.default", contentOf(state), volumePeek, volumeStaleAfter);
}

HUDEvent VolumeSource::deviceEvent(const AudioOutputState& state) const {
    MessageContent connected{
        .title = state.deviceName,
        .detail = NimbrelLocalization::text("Connected").toStdString(),
        .symbolName = outputSymbol(state.kind),
    };
    return makeEvent("audio.device", std::move(connected), devicePeek, deviceStaleAfter);
}

HUDEvent VolumeSource::makeEvent(std::string semanticKey, HUDContent content, Duration peekDuration,
                                 Duration staleAfter) const {
    return HUDEvent({
        .id = Uuid::random(),
        .sourceID = SourceID::volume(),
        .kind = HUDKind::volume,
        .semanticKey = std::move(semanticKey),
        .priority = HUDPriority::normal,
        .content = std::move(content),
        .createdAt = clock_.now(),
        .peekDuration = peekDuration,
        .staleAfter = staleAfter,
        .sensitivity = DataSensitivity::personalMetadata,
    });
}

}  // namespace nimbrel
