#pragma once

#include <cstdint>
#include <functional>

#include "app/design/ResolvedMotionBehavior.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/Task.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// Reports that the island's expansion has settled, once per expansion: when the animated island height
// comes within half a point of its target, or, failing that, 1.2 s after the expansion began on the
// continuous clock at full motion and one main-loop turn later at reduced or no motion. Reports run on
// the main executor; the store acts only on the one for the expansion it waits for. Main thread only.
class IslandExpansionObserver {
public:
    // Told the expansion generation that settled; the surface passes HUDStore::expansionAnimationSettled.
    using Completion = std::function<void(std::uint64_t generation)>;

    // `clock` is the program's continuous clock; it and `main` outlive every report.
    IslandExpansionObserver(TimeSource& clock, Executor& main, Completion completion);

    // The height the island aims at and the store's expansion generation, as the island last laid out.
    void setTarget(double targetHeight, std::uint64_t generation);
    // One animated height of the island, every frame of an animation or the final value at once.
    void noteAnimatedHeight(double height);
    // The store began expansion `generation`: the target set last is its target, and the fallback report
    // for it starts.
    void expansionBegan(std::uint64_t generation, ResolvedMotionBehavior motion);

private:
    void report(std::uint64_t generation);

    TimeSource& clock_;
    Executor& main_;
    Completion completion_;
    double targetHeight_ = 0;
    std::uint64_t generation_ = 0;
    // The generation reported by the height, so that the frames near the end report it once.
    std::uint64_t reportedGeneration_ = 0;
    bool hasReported_ = false;
    // The fallback report of the newest expansion; it ends with the observer.
    TaskHandle fallback_;
};

}  // namespace nimbrel
