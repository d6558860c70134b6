#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/concurrency/Executor.h"
#include "core/concurrency/Subscription.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// Follows one part of the simulated system for a client that lives on an executor's thread (the main
// thread in the program). When a change touches `section`, on whatever thread it is made, work is
// posted to the executor; there the part is read afresh with `read` and the handler is called with it
// when it differs from what the handler was last told (at first, the part as it was when the observer
// was created). So several changes within one turn of the executor reach the handler once, with the
// newest part, and a change of another section or one that leaves the part as it was reaches nobody.
// Dropping the observer stops it at once, work already posted included.
//
// Create and drop it on the executor's thread; the system must outlive it.
template <typename Part>
class SimulatedStateObserver {
public:
    using Reader = std::function<Part(const SimulatedSystemState&)>;
    using Handler = std::function<void(const Part&)>;

    SimulatedStateObserver(SimulatedSystem& system, std::shared_ptr<Executor> executor, SimulatedSection section,
                           Reader read, Handler handler)
        : watch_(std::make_shared<Watch>(system, std::move(read), std::move(handler))) {
        // The part is read when the posted work runs, not here, so that changes made on several threads
        // end in the newest part whatever order their work was posted in.
        subscription_ = system.observe([watch = std::weak_ptr(watch_), executor = std::move(executor),
                                        section](const std::vector<SimulatedSection>& changed) {
            if (std::ranges::find(changed, section) == changed.end()) {
                return;
            }
            executor->post([watch] {
                if (const auto alive = watch.lock()) {
                    alive->tellIfChanged();
                }
            });
        });
    }

private:
    // The executor's side, which posted work reaches only while the observer lives.
    struct Watch {
        Watch(const SimulatedSystem& observed, Reader reader, Handler handler)
            : system(observed), read(std::move(reader)), handle(std::move(handler)), told(read(observed.state())) {}

        void tellIfChanged() {
            Part current = read(system.state());
            if (current == told) {
                return;
            }
            told = std::move(current);
            handle(told);
        }

        const SimulatedSystem& system;
        Reader read;
        Handler handle;
        Part told;
    };

    std::shared_ptr<Watch> watch_;
    Subscription subscription_;
};

}  // namespace nimbrel
