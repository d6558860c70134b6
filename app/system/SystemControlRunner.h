#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableValue.h"
#include "core/system/SystemControlBackends.h"
#include "core/system/SystemControlRules.h"

namespace nimbrel {

// The write of each control's backend.
inline SystemControlResult<SystemAudioRoutingSnapshot> writeRequest(SystemAudioRoutingBackend& backend,
                                                                    const std::string& id) {
    return backend.selectOutput(id);
}
inline SystemControlResult<SystemWiFiPowerSnapshot> writeRequest(SystemWiFiPowerBackend& backend, bool on) {
    return backend.setPower(on);
}

// Runs one control's state machine against its backend: starts monitoring, reads and writes on the
// control's worker, and brings every answer and backend event back to the main executor before it touches
// the state, so that a slow or hung system never holds up the main thread. Stopping asks the backend to
// stop at once on the main thread, without waiting for the worker, and once more on the worker after
// whatever was under way there. Each read and write carries the std::stop_token of what it belongs to (the
// started period, the pending event read, the last write): a cancel requests a stop through its source,
// and work on the worker whose token was stopped before it began does not run. A refresh tells that it
// is done once the control has settled (SystemControlMachine::isSettled). Main thread only, but for the
// worker's share.
template <typename Rules, typename Backend>
class SystemControlRunner {
public:
    using Machine = SystemControlMachine<Rules>;
    using State = typename Rules::State;
    using Snapshot = typename Rules::Snapshot;
    using Request = typename Rules::Request;
    using Result = SystemControlResult<Snapshot>;

    SystemControlRunner(std::shared_ptr<Backend> backend, std::shared_ptr<Executor> mainExecutor,
                        std::shared_ptr<Executor> worker)
        : backend_(std::move(backend)), main_(std::move(mainExecutor)), worker_(std::move(worker)) {}

    const ObservableValue<State>& state() const { return state_; }
    bool isStarted() const { return machine_.isStarted(); }

    // Shows the control loading and starts the backend's monitoring; its first reading lands later.
    void start(std::uint64_t lifecycle) {
        period_ = std::stop_source();
        // The start is on its way before the loading shows, so that an observer stopping the control
        // at once stops it after the start.
        runRead(machine_.start(lifecycle));
        publish();
    }

    void stop(std::uint64_t lifecycle) {
        run(machine_.stop(lifecycle));
        publish();
        tellSettled();
    }

    // `done` runs once the control has settled: this reading, or newer work that overtook it, has landed
    // (with the write of a request held meanwhile), the control was found unavailable, or the period
    // ended; at once when there is nothing to read.
    void refresh(std::uint64_t lifecycle, bool showLoading, bool preserveOperationFailure, std::function<void()> done) {
        const auto read = machine_.refresh(lifecycle, showLoading, preserveOperationFailure);
        publish();
        if (!read) {
            if (done) done();
            return;
        }
        if (done) settledWaiters_.push_back(std::move(done));
        runRead(*read);
    }

    void request(const Request& request) {
        const auto write = machine_.request(request);
        publish();
        if (write) runWrite(*write);
    }

private:
    SystemControlEventHandler eventHandler(std::uint64_t lifecycle) {
        return [weak = lifetime_.weak(), main = main_, lifecycle](SystemControlBackendEvent event) {
            main->post([weak, event, lifecycle] {
                if (SystemControlRunner* const runner = weak.get()) runner->handleEvent(event, lifecycle);
            });
        };
    }

    void handleEvent(SystemControlBackendEvent event, std::uint64_t lifecycle) {
        run(machine_.event(event, lifecycle));
        publish();
        tellSettled();
    }

    // Runs the refreshes' `done` once nothing the control waits for is under way.
    void tellSettled() {
        if (settledWaiters_.empty() || !machine_.isSettled()) return;
        for (const auto& done : std::exchange(settledWaiters_, {}))
            done();
    }

    void run(const std::vector<typename Machine::Effect>& effects) {
        for (const auto& effect : effects) {
            std::visit([this](const auto& step) { runEffect(step); }, effect);
        }
    }

    void runEffect(const SystemControlEffects::StopMonitoring&) {
        // Reads still queued on the worker do not begin; one under way there ends by its deadline at the
        // latest.
        cancel(period_);
        backend_->stop();
        worker_->post([backend = backend_] { backend->stop(); });
    }
    void runEffect(const SystemControlEffects::CancelEventRead&) { cancel(eventRead_); }
    void runEffect(const SystemControlEffects::CancelWrite&) { cancel(write_); }
    void runEffect(const SystemControlEffects::Read& read) { runRead(read); }
    void runEffect(const SystemControlEffects::Write<Request>& write) { runWrite(write); }
    void runEffect(const SystemControlEffects::ScheduleEventRead& schedule) {
        // The read under way is made stale by the new one in any case.
        cancel(eventRead_);
        eventRead_ = std::stop_source();
        main_->post([weak = lifetime_.weak(), stop = eventRead_.get_token(), lifecycle = schedule.lifecycle] {
            SystemControlRunner* const runner = weak.get();
            if (runner && !stop.stop_requested()) runner->refresh(lifecycle, false, false, {});
        });
    }

    // Stops what `source` stands for and leaves it standing for nothing.
    static void cancel(std::stop_source& source) {
        source.request_stop();
        source = std::stop_source(std::nostopstate);
    }

    void runRead(const SystemControlEffects::Read& read) {
        auto land = [token = read.token](SystemControlRunner& runner, const Result& result) {
            runner.readFinished(token, result);
        };
        if (read.restartMonitoring) {
            offMain([onEvent = eventHandler(read.token.lifecycle)](Backend& backend) { return backend.start(onEvent); },
                    period_.get_token(), std::move(land));
            return;
        }
        offMain([](Backend& backend) { return backend.snapshot(); }, period_.get_token(), std::move(land));
    }

    void readFinished(const SystemControlReadToken& token, const Result& result) {
        const auto landing = machine_.readFinished(token, result);
        publish();
        if (landing.write) runWrite(*landing.write);
        tellSettled();
    }

    void runWrite(const SystemControlEffects::Write<Request>& write) {
        // A new write replaces the handle of the last one without cancelling it.
        write_ = std::stop_source();
        offMain([request = write.request](Backend& backend) { return writeRequest(backend, request); },
                write_.get_token(),
                [token = write.token](SystemControlRunner& runner, const Result& result) {
                    runner.writeFinished(token, result);
                });
    }

    void writeFinished(const SystemControlWriteToken& token, const Result& result) {
        const auto follow = machine_.writeFinished(token, result);
        publish();
        if (follow) runRead(*follow);
        tellSettled();
    }

    // Runs `operation` on the worker (or, when `stop` was requested before it begins, fails it) and hands
    // its result to `land` on the main executor while this runner exists. Every read and write goes this
    // way.
    template <typename Operation, typename Land>
    void offMain(Operation operation, std::stop_token stop, Land land) {
        worker_->post([backend = backend_, main = main_, weak = lifetime_.weak(), operation = std::move(operation),
                       stop = std::move(stop), land = std::move(land)]() mutable {
            Result result = SystemControlFailure::operationFailed;
            if (!stop.stop_requested()) result = operation(*backend);
            main->post([weak, result = std::move(result), land = std::move(land)]() mutable {
                if (SystemControlRunner* const runner = weak.get()) land(*runner, result);
            });
        });
    }

    void publish() { state_.set(machine_.state()); }

    std::shared_ptr<Backend> backend_;
    std::shared_ptr<Executor> main_;
    std::shared_ptr<Executor> worker_;
    Machine machine_;
    ObservableValue<State> state_;
    // The `done` of each refresh still to settle.
    std::vector<std::function<void()>> settledWaiters_;
    // Stopped when the started period ends, the pending event read is overtaken, or the write is cancelled;
    // none stands for nothing to stop.
    std::stop_source period_{std::nostopstate};
    std::stop_source eventRead_{std::nostopstate};
    std::stop_source write_{std::nostopstate};
    LifetimeGuard<SystemControlRunner> lifetime_{this, "SystemControlRunner"};
};

}  // namespace nimbrel
