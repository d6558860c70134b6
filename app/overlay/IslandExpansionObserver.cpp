#include "app/overlay/IslandExpansionObserver.h"

#include <cmath>
#include <utility>

#include "core/concurrency/ResumeOn.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"

namespace nimbrel {

namespace {

constexpr double settledDistance = 0.5;
constexpr Duration settleFallback = Duration::milliseconds(1200);

Task reportAfter(TimeSource& clock, Executor& main, Duration delay, IslandExpansionObserver::Completion completion,
                 std::uint64_t generation) {
    co_await clock.sleepFor(delay);
    co_await resumeOn(main);
    completion(generation);
}

}  // namespace

IslandExpansionObserver::IslandExpansionObserver(TimeSource& clock, Executor& main, Completion completion)
    : clock_(clock), main_(main), completion_(std::move(completion)) {}

void IslandExpansionObserver::setTarget(double targetHeight, std::uint64_t generation) {
    targetHeight_ = targetHeight;
    generation_ = generation;
}

void IslandExpansionObserver::noteAnimatedHeight(double height) {
    if (!(std::abs(height - targetHeight_) < settledDistance)) {
        return;
    }
    if (hasReported_ && reportedGeneration_ == generation_) {
        return;
    }
    hasReported_ = true;
    reportedGeneration_ = generation_;
    report(generation_);
}

// The island lays out its open height when the store publishes the mode, just before the store raises the
// generation: that height is this expansion's target, so the height's report carries its generation.
void IslandExpansionObserver::expansionBegan(std::uint64_t generation, ResolvedMotionBehavior motion) {
    generation_ = generation;
    if (motion == ResolvedMotionBehavior::full) {
        fallback_ = spawn(reportAfter(clock_, main_, settleFallback, completion_, generation));
    } else {
        report(generation);
    }
}

void IslandExpansionObserver::report(std::uint64_t generation) {
    main_.post([completion = completion_, generation] { completion(generation); });
}

}  // namespace nimbrel
