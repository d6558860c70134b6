/*
 * Runs the program's known player scripts as D-Bus calls on an MPRIS player, and turns what the
 * bus answers back into a script reply or an error number. Compiling only matches the text against
 * the known programs; the script object it gives holds that program and a share in the engine's
 * bus, so the connection lasts as long as any script that uses it. A run goes through the fixed
 * answer, the guard, the player lookup and the stop check, in that order, before it sends a
 * command or reads the properties an operation needs. The player is looked up anew in each run.
 */
#include "platform/MprisAppleScriptEngine.h"

#include <cmath>

#include <QDBusObjectPath>

#include "core/media/MediaReplyTokens.h"
#include "platform/ArtworkByteLimit.h"
#include "platform/MprisReplies.h"
#include "platform/simulated/SimulatedScriptProgram.h"

namespace nimbrel {

namespace {

using Operation = SimulatedScriptProgram::Operation;
using Player = SimulatedScriptProgram::Player;
using CallError = MprisPlayerBus::CallError;

constexpr std::string_view streamingBundleIdentifier = "com.spotify.client";
constexpr std::string_view musicBundleIdentifier = "com.apple.Music";

AppleScriptReply textReply(std::string text) {
    return AppleScriptReply{.text = text, .data = text};
}

// An error that maps to no number stays without one in the failure.
AppleScriptFailure failure(const CallError& error) {
    return AppleScriptFailure{.errorNumber = error.errorNumber};
}

// A command's success carries no value, so it is answered with the fixed token; only the CallError
// alternative becomes a failure.
AppleScriptExecution performed(const MprisPlayerBus::CallResult<std::monostate>& result) {
    if (const auto* error = std::get_if<CallError>(&result)) {
        return failure(*error);
    }
    return textReply(std::string(MediaReplyTokens::commandPerformed));
}

class MprisCompiledScript final : public CompiledAppleScript {
public:
    // The time-out is taken from `program_`, as the parameter has been moved from by then, so
    // `program_` must stay declared before `timeoutMs_`. A time-out of 5 seconds gives 5000.
    MprisCompiledScript(std::shared_ptr<MprisPlayerBus> bus, SimulatedScriptProgram program)
        : bus_(std::move(bus)), program_(std::move(program)), timeoutMs_(program_.timeoutSeconds * 1000) {}

    // Each bus call waits at most the script's time-out; a stop is seen between the script's steps, so
    // a stopped script ends within the calls of the step under way.
    AppleScriptExecution execute(const std::stop_token& stop) override {
        // Answered before any bus call, so it needs neither a connection nor a player.
        if (program_.operation == Operation::answer) {
            return textReply(program_.answer);
        }
        // A guarded player that is absent is an ordinary reply, not a failure.
        if (program_.guard && !guardedPlayerIsPresent(program_.guard->bundleIdentifier)) {
            return textReply(program_.guard->missingReply);
        }
        const auto player = stop.stop_requested() ? std::nullopt
                                                  : bus_->playerName(program_.player == Player::spotify, timeoutMs_);
        // Must come before the test for an empty player: a stop leaves `player` empty too, and
        // would otherwise be reported as -600 instead of -1712.
        if (stop.stop_requested()) {
            return AppleScriptFailure{.errorNumber = MprisPlayerBus::timedOutNumber};
        }
        if (!player) {
            return AppleScriptFailure{.errorNumber = MprisPlayerBus::notRunningNumber};
        }
        switch (program_.operation) {
        case Operation::playPause:
            return performed(bus_->callPlayer(*player, "PlayPause", {}, timeoutMs_));
        case Operation::nextTrack:
            return performed(bus_->callPlayer(*player, "Next", {}, timeoutMs_));
        case Operation::previousTrack:
            return performed(bus_->callPlayer(*player, "Previous", {}, timeoutMs_));
        // Decided only after the lookup, so without a player this fails with -600 rather than
        // answering the token.
        case Operation::favorite:
            return textReply(std::string(MediaReplyTokens::unsupported));
        default:
            return withProperties(*player);
        }
    }

private:
    bool guardedPlayerIsPresent(std::string_view bundleIdentifier) const {
        // An identifier that is neither of the two counts as absent without asking the bus, so its
        // script gives the guard's missing reply.
        if (bundleIdentifier != streamingBundleIdentifier && bundleIdentifier != musicBundleIdentifier) {
            return false;
        }
        return bus_->playerName(bundleIdentifier == streamingBundleIdentifier, timeoutMs_).has_value();
    }

    // The operations that read the player's properties first.
    AppleScriptExecution withProperties(const QString& player) {
        const auto read = bus_->playerProperties(player, timeoutMs_);
        if (const auto* error = std::get_if<CallError>(&read)) {
            return failure(*error);
        }
        // Refers into `read`, which therefore has to outlive every use of the map, the call to
        // `seek` included.
        const QVariantMap& properties = std::get<QVariantMap>(read);
        switch (program_.operation) {
        case Operation::metadata:
            if (auto reply = MprisReplies::metadata(properties, program_.player == Player::spotify)) {
                return textReply(std::move(*reply));
            }
            return AppleScriptFailure{.errorNumber = noSuchObjectNumber};
        case Operation::artwork:
            return AppleScriptReply{.text = std::nullopt,
                                    .data = MprisReplies::artworkBytes(properties, maximumArtworkByteCount)};
        case Operation::shuffle:
            // Shuffle is optional in MPRIS; looking first spares a write to a player that lacks
            // it.
            if (!properties.contains("Shuffle")) {
                return textReply(std::string(MediaReplyTokens::unsupported));
            }
            return performed(bus_->setPlayerProperty(player, "Shuffle", program_.flag, timeoutMs_));
        case Operation::seek:
            return seek(player, properties);
        default:
            return textReply(std::string(MediaReplyTokens::unsupported));
        }
    }

    // To the absolute position on the current track, or by the distance to it when the track has no id.
    AppleScriptExecution seek(const QString& player, const QVariantMap& properties) {
        // MPRIS counts in microseconds. The cast comes before the product so that it is computed
        // in 64 bits: position 90 becomes 90'000'000.
        const qlonglong target = static_cast<qlonglong>(program_.position) * 1'000'000;
        const QString track = MprisReplies::trackID(properties);
        if (!track.isEmpty()) {
            // The track id ties the jump to the track whose properties were read: MPRIS has a
            // player ignore the call once another track is current.
            const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(track)), target};
            return performed(bus_->callPlayer(player, "SetPosition", arguments, timeoutMs_));
        }
        // Seek takes a distance: from 60'000'000 to a target of 90'000'000 it sends 30'000'000,
        // and a negative value goes back. A missing Position reads as 0.
        const qlonglong current = properties.value("Position").toLongLong();
        return performed(bus_->callPlayer(player, "Seek", {target - current}, timeoutMs_));
    }

    // What a failed read of the current track answers.
    static constexpr std::int64_t noSuchObjectNumber = -1728;

    std::shared_ptr<MprisPlayerBus> bus_;
    SimulatedScriptProgram program_;
    int timeoutMs_;
};

}  // namespace

MprisAppleScriptEngine::MprisAppleScriptEngine(std::optional<std::string> busAddress)
    : bus_(std::make_shared<MprisPlayerBus>(std::move(busAddress))) {}

bool MprisAppleScriptEngine::isConnected() const {
    return bus_->isConnected();
}

std::unique_ptr<CompiledAppleScript> MprisAppleScriptEngine::compile(std::string_view text) {
    // Text that is not one of the known programs gives a null script; no player is looked for
    // until the script runs.
    auto program = SimulatedScriptProgram::recognise(text);
    if (!program) {
        return nullptr;
    }
    return std::make_unique<MprisCompiledScript>(bus_, std::move(*program));
}

}  // namespace nimbrel
