/*
 * Decides where a finished countdown is announced and carries the announcement there. The
 * coordinator gets four callbacks from routes() that read the settings and post to the desktop or
 * the island. They hold weak references and lock them on every call, so none keeps the root, gate
 * or notification service alive. The gate exists from construction, while the coordinator is made
 * in wire().
 */
#include "app/components/TimerCompletionComponent.h"

#include <memory>
#include <utility>

#include "app/notifications/LocalNotificationService.h"
#include "app/services/TimerCompletionCoordinator.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/TimerCompletionPresentationGate.h"

namespace nimbrel {

namespace {

using Check = TimerCompletionCoordinator::Check;

// Router and event are taken by value so that the coroutine owns them: the task is detached, and
// references to the caller's arguments could dangle once it suspends.
Task submitToRouter(SerialEventRouter router, HUDEvent event) {
    auto submission = router.submit(std::move(event));
    co_await submission;
}

// Once the root is gone a finished timer goes nowhere: the island is the destination, without sound,
// and the island poster posts nothing. Without the notification service the system poster answers false
// (to the island).
TimerCompletionCoordinator::Routes routes(const WeakReference<AppEnvironment>& weakRoot,
                                          const std::weak_ptr<TimerCompletionPresentationGate>& weakGate,
                                          const std::weak_ptr<LocalNotificationService>& weakNotifications) {
    return {
        .destination =
            [weakRoot] {
                const auto root = weakRoot.get();
                return root ? root->settings().document().notifications.systemIntegration.timerAlertDestination
                            : TimerAlertDestination::island;
            },
        .playsSound =
            [weakRoot] {
                const auto root = weakRoot.get();
                return root && root->settings().document().notifications.systemIntegration.timerSoundEnabled;
            },
        .systemPoster =
            [weakNotifications](bool playsSound, Check stillWanted, std::function<void(bool posted)> done) {
                // An empty pointer here still has to answer through done, since the caller learns
                // the outcome only from that callback.
                const auto notifications = weakNotifications.lock();
                if (!notifications) {
                    done(false);
                    return;
                }
                notifications->postTimerFinished(playsSound, std::move(stillWanted), std::move(done));
            },
        .islandPoster =
            [weakRoot, weakGate](const HUDEvent& event, Check stillWanted) {
                const auto root = weakRoot.get();
                const auto gate = weakGate.lock();
                // The check runs once here, before it is moved into the gate, so an announcement
                // that is already stale reaches neither the gate nor the router.
                if (!root || !gate || !stillWanted() || !root->allowsEventPresentation(event)) {
                    return;
                }
                // The router may queue the event; the gate carries the check to its presentation.
                gate->set(event.semanticKey(), std::move(stillWanted));
                spawn(submitToRouter(root->router(), event)).detach();
            },
    };
}

class TimerCompletionComponent final : public AppComponent {
public:
    explicit TimerCompletionComponent(AppEnvironment& root)
        : root_(root), gate_(std::make_shared<TimerCompletionPresentationGate>()) {
        root.registry().provide<TimerCompletionPresentationGate>(gate_);
    }

    // The notification service is looked up once, here. If none is registered by then, the weak
    // pointer stays empty and the system poster keeps answering false.
    void wire() override {
        coordinator_ = TimerCompletionCoordinator::create(
            *root_.platform().mainExecutor,
            routes(root_.weakReference(), gate_, root_.registry().lookup<LocalNotificationService>()));
        root_.registry().provide<TimerCompletionCoordinator>(coordinator_);
    }
    void shutdown() override {
        // The coordinator is null when wire() never ran; the gate needs no such test, being made
        // in the constructor.
        if (coordinator_) {
            coordinator_->stop();
        }
        gate_->clear();
    }

private:
    AppEnvironment& root_;
    std::shared_ptr<TimerCompletionPresentationGate> gate_;
    std::shared_ptr<TimerCompletionCoordinator> coordinator_;
};

}  // namespace

ComponentFactory timerCompletionComponent() {
    return [](AppEnvironment& root) { return std::make_shared<TimerCompletionComponent>(root); };
}

}  // namespace nimbrel
