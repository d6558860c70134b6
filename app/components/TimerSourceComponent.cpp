/*
 * Connects the countdown timer to the rest of the application. Wiring registers the source with
 * the coordinator of sources, passes its finish event to the completion coordinator, and withdraws
 * the countdown's event from the router once the timer no longer counts. The same component object
 * serves timer commands and read-only queries, both answered by the one shared source. Callbacks
 * hold the root and source weakly and do nothing once either one they need is gone.
 */
#include "app/components/TimerSourceComponent.h"

#include <memory>
#include <string>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/services/TimerCompletionCoordinator.h"
#include "app/shell/ActionTargets.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/FinishedTimerEvent.h"
#include "app/shell/TimerPersistence.h"
#include "app/shell/TimerSourceReader.h"
#include "app/sources/SourceCoordinator.h"
#include "app/sources/TimerSource.h"

namespace nimbrel {

namespace {

bool hasFinished(const TimerSource& source) {
    return source.hub().snapshot().value().phase == TimerSnapshot::Phase::finished;
}

// A paused timer still counts as counting down, so pausing leaves its event with the router; any
// other phase leads to a withdrawal.
bool isCountingDown(const TimerSnapshot& snapshot) {
    return snapshot.phase == TimerSnapshot::Phase::running || snapshot.phase == TimerSnapshot::Phase::paused;
}

// The arguments are taken by value because the task runs detached and may outlast the observer
// call that spawned it.
Task withdrawFromRouter(SerialEventRouter router, std::string semanticKey) {
    auto withdrawal = router.withdraw(std::move(semanticKey));
    co_await withdrawal;
}

// A finish is current while timer actions stay available, no command, stop or restore has come since,
// and the timer is still finished.
void offerFinishedTimer(const WeakReference<AppEnvironment>& weakRoot, const std::weak_ptr<TimerSource>& weakSource,
                        const HUDEvent& event) {
    const auto root = weakRoot.get();
    const auto source = weakSource.lock();
    if (!root || !source || !root->timerActionsAvailable()) {
        return;
    }
    const auto completion = root->registry().lookup<TimerCompletionCoordinator>();
    if (!completion) {
        return;
    }
    // The revision is copied now and compared whenever the check runs. If it is 7 here and the
    // source later reports 8, the check answers false even when the timer has finished again, so
    // an old offer can't pass for a newer finish.
    completion->offer(event, [weakRoot, weakSource, revision = source->completionRevision()] {
        const auto environment = weakRoot.get();
        const auto timer = weakSource.lock();
        return environment && timer && environment->timerActionsAvailable() &&
               timer->completionRevision() == revision && hasFinished(*timer);
    });
}

class TimerSourceComponent final : public AppComponent, public TimerActionTarget, public TimerSourceReader {
public:
    TimerSourceComponent(std::shared_ptr<TimerSource> source, AppEnvironment& root)
        : source_(std::move(source)), root_(root) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, false);
        }
        // The source keeps this callback, so it captures itself weakly; a shared pointer would
        // form a cycle and the source would never be freed.
        source_->setOnFinishedEvent([weakRoot = root_.weakReference(), weakSource = std::weak_ptr(source_)](
                                        const HUDEvent& event) { offerFinishedTimer(weakRoot, weakSource, event); });
        // A countdown that finished, was cancelled or whose source stopped is no longer shown, whether
        // it waits in the router's queue or is the peek on screen.
        countdownObservation_ =
            source_->hub().snapshot().addObserver([weakRoot = root_.weakReference()](const TimerSnapshot& snapshot) {
                const auto root = weakRoot.get();
                // Running to paused withdraws nothing, while paused to finished does. The observer
                // sees each reported snapshot, so a withdrawal may be requested when no countdown
                // event is pending.
                if (root && !isCountingDown(snapshot)) {
                    spawn(withdrawFromRouter(root->router(), countdownSemanticKey)).detach();
                }
            });
    }

    // --- TimerActionTarget -------------------------------------------------------------------------------
    bool actionsAvailable() const override { return root_.timerActionsAvailable(); }
    // The commands pass straight to the source without asking actionsAvailable(); that question is
    // a separate call for the user of this interface.
    void startTimer(Duration total) override { source_->startTimer(total); }
    void pauseTimer() override { source_->pauseTimer(); }
    void resumeTimer() override { source_->resumeTimer(); }
    void cancelTimer() override { source_->cancelTimer(); }
    void extendTimer(Duration amount) override { source_->extendTimer(amount); }

    // --- TimerSourceReader -------------------------------------------------------------------------------
    bool isSourceEnabled() const override { return source_->hub().isSourceEnabled().value(); }
    bool isFinished() const override { return hasFinished(*source_); }
    bool isCounting() const override { return isCountingDown(source_->hub().snapshot().value()); }
    std::uint64_t completionRevision() const override { return source_->completionRevision(); }

private:
    std::shared_ptr<TimerSource> source_;
    AppEnvironment& root_;
    Subscription countdownObservation_;
};

}  // namespace

ComponentFactory timerPersistenceComponent() {
    // Its changes go to the program's file writer, which the exit waits for.
    return providing<TimerPersistence>([](AppEnvironment& root) {
        return std::make_shared<TimerPersistence>(root.platform().storage.timerFolder, root.platform().fileWriter);
    });
}

ComponentFactory timerSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        // The persistence comes from the registry, so timerPersistenceComponent() must have
        // provided it before this factory runs.
        auto source = TimerSource::create(*platform.timeSource, *platform.wallClock,
                                          root.registry().require<TimerPersistence>(), *platform.mainExecutor);
        root.registry().provide<TimerSource>(source);
        // Moving empties the local pointer, so the source has to be provided before this line.
        auto component = std::make_shared<TimerSourceComponent>(std::move(source), root);
        // Both interfaces are registered with the same object, so a command given through one
        // shows in what the other reads.
        root.registry().provide<TimerActionTarget>(component);
        root.registry().provide<TimerSourceReader>(component);
        return component;
    };
}

}  // namespace nimbrel
