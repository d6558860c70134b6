#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/system/SystemControlEffect.h"
#include "core/system/SystemControlResult.h"
#include "core/system/SystemControlState.h"

namespace nimbrel {

// One system control (the audio output, or the Wi-Fi power) as a plain value: each input changes the
// state the page shows and yields the effects its owner must run; it runs none itself. Stale work is
// dropped by generations: the started period (given by the owner, shared by both controls), one per
// write and one per read, all wrapping around. A request made while the control loads is held and sent
// (or settled) once the reading it waits for has landed; a newer request replaces it. `Rules` holds what
// differs between the controls:
//   State, Snapshot, Request;
//   static void show(State&, const Snapshot&)      the reading's values;
//   static void clear(State&)                      no reading's values;
//   static void showLoading(State&)                the phase `loading` and what goes with it;
//   static std::optional<SystemControlOperation> settle(const State&, const Request&)
//       the operation a request leaves without a write, or nothing when it is to be written.
template <typename Rules>
class SystemControlMachine {
public:
    using State = typename Rules::State;
    using Snapshot = typename Rules::Snapshot;
    using Request = typename Rules::Request;
    using Effect = SystemControlEffect<Request>;

    // What a read's result did: whether it landed, and the write of a request held while the control
    // loaded, once the landing has made it one.
    struct Landing {
        bool landed = false;
        std::optional<SystemControlEffects::Write<Request>> write;
    };

    const State& state() const { return state_; }
    bool isStarted() const { return started_; }
    // No read or write that the control waits for is under way: what it shows is the latest the system
    // said (or the period is over).
    bool isSettled() const { return !readInFlight_ && !isPending(); }

    // A new started period: reading, with no values, through the read that starts the backend's
    // monitoring; its answer lands as every read's does.
    SystemControlEffects::Read start(std::uint64_t lifecycle) {
        started_ = true;
        lifecycle_ = lifecycle;
        state_ = State{};
        state_.phase = SystemControlPhase::loading();
        monitoringStarting_ = true;
        readInFlight_ = true;
        held_.reset();
        return SystemControlEffects::Read{{lifecycle, ++refreshGeneration_, operationGeneration_, false}, true};
    }

    std::vector<Effect> stop(std::uint64_t lifecycle) {
        if (!started_) return {};
        started_ = false;
        lifecycle_ = lifecycle;
        monitoringStarting_ = false;
        readInFlight_ = false;
        held_.reset();
        ++operationGeneration_;
        ++refreshGeneration_;
        state_ = State{};
        return {SystemControlEffects::CancelEventRead{}, SystemControlEffects::CancelWrite{},
                SystemControlEffects::StopMonitoring{}};
    }

    std::vector<Effect> event(SystemControlBackendEvent event, std::uint64_t lifecycle) {
        if (!current(lifecycle)) return {};
        if (event == SystemControlBackendEvent::invalidated) {
            ++operationGeneration_;
            ++refreshGeneration_;
            readInFlight_ = false;
            held_.reset();
            state_.phase = SystemControlPhase::unavailable(SystemControlFailure::monitoringUnavailable);
            state_.operation = SystemControlOperation::idle();
            Rules::clear(state_);
            return {SystemControlEffects::CancelWrite{}};
        }
        if (event == SystemControlBackendEvent::interrupted && !isPending()) {
            Rules::showLoading(state_);
        }
        return {SystemControlEffects::ScheduleEventRead{lifecycle}};
    }

    // A read of the control, or nothing when the period is over.
    std::optional<SystemControlEffects::Read> refresh(std::uint64_t lifecycle, bool showLoading,
                                                      bool preserveOperationFailure) {
        if (!current(lifecycle)) return std::nullopt;
        ++refreshGeneration_;
        // A read that overtakes the one starting the monitoring starts it in its place.
        const bool restart = monitoringStarting_ || state_.phase.kind == SystemControlPhase::Kind::unavailable;
        monitoringStarting_ = restart;
        if (showLoading && !isPending()) {
            Rules::showLoading(state_);
        }
        readInFlight_ = true;
        return SystemControlEffects::Read{
            {lifecycle, refreshGeneration_, operationGeneration_, preserveOperationFailure},
            restart};
    }

    // Not landed when newer work made the reading stale.
    Landing readFinished(const SystemControlReadToken& token, const SystemControlResult<Snapshot>& result) {
        if (!current(token.lifecycle) || token.refresh != refreshGeneration_ ||
            token.operation != operationGeneration_) {
            return {};
        }
        monitoringStarting_ = false;
        readInFlight_ = false;
        if (!isPending() && !token.preserveOperationFailure) {
            state_.operation = SystemControlOperation::idle();
        }
        land(result);
        Landing landing{.landed = true, .write = std::nullopt};
        if (const std::optional<Request> held = std::exchange(held_, std::nullopt)) landing.write = request(*held);
        return landing;
    }

    // The write to run, or nothing when the request is refused, already satisfied or held until the
    // control has loaded.
    std::optional<SystemControlEffects::Write<Request>> request(const Request& request) {
        if (!started_ || isPending()) return std::nullopt;
        if (state_.phase.kind == SystemControlPhase::Kind::loading) {
            held_ = request;
            return std::nullopt;
        }
        if (state_.phase.kind != SystemControlPhase::Kind::ready) return std::nullopt;
        if (const auto settled = Rules::settle(state_, request)) {
            state_.operation = *settled;
            return std::nullopt;
        }
        state_.operation = SystemControlOperation::pending();
        ++operationGeneration_;
        ++refreshGeneration_;
        readInFlight_ = false;
        return SystemControlEffects::Write<Request>{{lifecycle_, operationGeneration_}, request};
    }

    // After a failed write, the read that shows the control again with the failure kept.
    std::optional<SystemControlEffects::Read> writeFinished(const SystemControlWriteToken& token,
                                                            const SystemControlResult<Snapshot>& result) {
        if (!current(token.lifecycle) || token.operation != operationGeneration_) return std::nullopt;
        ++refreshGeneration_;
        readInFlight_ = false;
        if (const auto* failure = std::get_if<SystemControlFailure>(&result)) {
            state_.operation = SystemControlOperation::failed(*failure);
            return refresh(token.lifecycle, false, true);
        }
        state_.operation = SystemControlOperation::idle();
        land(result);
        return std::nullopt;
    }

private:
    bool current(std::uint64_t lifecycle) const { return started_ && lifecycle == lifecycle_; }
    bool isPending() const { return state_.operation.kind == SystemControlOperation::Kind::pending; }

    void land(const SystemControlResult<Snapshot>& result) {
        if (const auto* snapshot = std::get_if<Snapshot>(&result)) {
            state_.phase = SystemControlPhase::ready();
            Rules::show(state_, *snapshot);
        } else {
            state_.phase = SystemControlPhase::unavailable(std::get<SystemControlFailure>(result));
            Rules::clear(state_);
        }
    }

    State state_;
    bool started_ = false;
    // The latest read starts the backend's monitoring and has not landed.
    bool monitoringStarting_ = false;
    // The latest read has not landed, and no newer work made it stale.
    bool readInFlight_ = false;
    // A request made while the control loads.
    std::optional<Request> held_;
    std::uint64_t lifecycle_ = 0;
    std::uint64_t operationGeneration_ = 0;
    std::uint64_t refreshGeneration_ = 0;
};

}  // namespace nimbrel
