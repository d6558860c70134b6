/*
 * Takes a finished timer from offer() through a task on the main executor into deliver(), which
 * hands it to the system poster or to postIsland(). The system poster's answer comes back through
 * fallBackToIsland(), which turns to the island if nothing was posted. A delivery is known by the
 * value revision_ had when it was accepted; that number travels in the closures and is compared
 * again at each stage. After stop() nothing passes, since stopped_ is never reset.
 */
#include "app/services/TimerCompletionCoordinator.h"

#include <utility>

#include "app/shell/FinishedTimerEvent.h"

namespace nimbrel {

// make_shared needs a public constructor; the Passkey argument, which outside code cannot make,
// still forces callers through here.
std::shared_ptr<TimerCompletionCoordinator> TimerCompletionCoordinator::create(Executor& mainExecutor, Routes routes) {
    return std::make_shared<TimerCompletionCoordinator>(Passkey(), mainExecutor, std::move(routes));
}

TimerCompletionCoordinator::TimerCompletionCoordinator(Passkey, Executor& mainExecutor, Routes routes)
    : mainExecutor_(mainExecutor), routes_(std::move(routes)) {}

void TimerCompletionCoordinator::offer(const HUDEvent& event, Check isCurrent) {
    affinity_.check();
    // Ignored events return before the revision moves, so they leave a pending delivery current.
    if (stopped_ || event.kind() != HUDKind::timer || !isFinishedTimer(event)) {
        return;
    }
    // A newer revision makes every check of an older delivery fail.
    const std::uint64_t delivery = ++revision_;
    // The closure copies the event, because the caller's reference need not outlive this call. If
    // offer A takes number 1 and offer B number 2 before A's task runs, A compares 2 with 1 and
    // ends.
    mainExecutor_.post([weakSelf = lifetime_.weak(), delivery, event, isCurrent = std::move(isCurrent)] {
        if (const auto coordinator = weakSelf.get()) {
            coordinator->deliver(delivery, event, isCurrent);
        }
    });
}

void TimerCompletionCoordinator::stop() {
    affinity_.check();
    stopped_ = true;
    ++revision_;
}

void TimerCompletionCoordinator::deliver(std::uint64_t delivery, const HUDEvent& event, const Check& isCurrent) {
    if (!stillCurrent(delivery, isCurrent)) {
        return;
    }
    if (routes_.destination() == TimerAlertDestination::island) {
        postIsland(event, TimerAlertDestination::island, delivery, isCurrent);
        return;
    }
    // Read once, so that the poster and the check below work with the same value.
    const bool playsSound = routes_.playsSound();
    // The notification is no longer wanted once the user chooses another place or sound for it.
    Check stillWanted = checkWhileCurrent(delivery, isCurrent, [playsSound](const TimerCompletionCoordinator& self) {
        return self.routes_.destination() == TimerAlertDestination::system && self.routes_.playsSound() == playsSound;
    });
    routes_.systemPoster(playsSound, std::move(stillWanted),
                         [weakSelf = lifetime_.weak(), delivery, event, isCurrent](bool posted) {
                             if (const auto coordinator = weakSelf.get()) {
                                 coordinator->fallBackToIsland(posted, delivery, event, isCurrent);
                             }
                         });
}

void TimerCompletionCoordinator::fallBackToIsland(bool posted, std::uint64_t delivery, const HUDEvent& event,
                                                  const Check& isCurrent) {
    if (posted || !stillCurrent(delivery, isCurrent)) {
        return;
    }
    // Read anew, as the setting may have changed during the wait. It may still name the system;
    // here it only fixes the value that must not change before the island takes the event.
    postIsland(event, routes_.destination(), delivery, isCurrent);
}

void TimerCompletionCoordinator::postIsland(const HUDEvent& event, TimerAlertDestination expected,
                                            std::uint64_t delivery, const Check& isCurrent) {
    Check stillWanted = checkWhileCurrent(delivery, isCurrent, [expected](const TimerCompletionCoordinator& self) {
        return self.routes_.destination() == expected;
    });
    if (stillWanted()) {
        routes_.islandPoster(event, std::move(stillWanted));
    }
}

bool TimerCompletionCoordinator::stillCurrent(std::uint64_t delivery, const Check& isCurrent) const {
    return !stopped_ && revision_ == delivery && isCurrent();
}

TimerCompletionCoordinator::Check TimerCompletionCoordinator::checkWhileCurrent(
    std::uint64_t delivery, Check isCurrent, std::function<bool(const TimerCompletionCoordinator&)> also) const {
    return [weakSelf = lifetime_.weak(), delivery, isCurrent = std::move(isCurrent), also = std::move(also)] {
        const auto coordinator = weakSelf.get();
        // The order matters: the pointer is tested before it is used, and `also` runs only for a
        // delivery that is still current.
        return coordinator && coordinator->stillCurrent(delivery, isCurrent) && also(*coordinator);
    };
}

}  // namespace nimbrel
