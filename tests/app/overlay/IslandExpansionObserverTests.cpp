// The report that the island's expansion has settled: from the animated height once per expansion,
// and from the fallback after 1.2 s at full motion or one main-loop turn otherwise.
#include "app/overlay/IslandExpansionObserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

using Reports = std::vector<std::uint64_t>;

class IslandExpansionObserverTest : public ::testing::Test {
protected:
    ManualTimeSource continuous;
    ManualExecutor main;
    Reports reports;
    IslandExpansionObserver observer{continuous, main,
                                     [this](std::uint64_t generation) { reports.push_back(generation); }};
};

TEST_F(IslandExpansionObserverTest, TheHeightReportsOnceWhenItComesWithinHalfAPointOfItsTarget) {
    observer.setTarget(300, 1);
    for (const double height : {120.0, 280.0, 299.5, 299.8, 300.0, 300.0}) {
        observer.noteAnimatedHeight(height);
    }
    EXPECT_TRUE(reports.empty()) << "reports run on the main executor";
    main.runUntilIdle();
    EXPECT_EQ(reports, (Reports{1}));

    // The next expansion, to the same height: the unanimated final value reports at once.
    observer.setTarget(300, 2);
    observer.noteAnimatedHeight(300);
    main.runUntilIdle();
    EXPECT_EQ(reports, (Reports{1, 2}));
}

TEST_F(IslandExpansionObserverTest, AnExpansionBegunAfterItsTargetWasLaidOutReportsItsOwnGeneration) {
    // The surface lays out the open height when the mode changes, before the store raises the generation.
    observer.setTarget(300, 6);
    observer.expansionBegan(7, ResolvedMotionBehavior::full);
    observer.noteAnimatedHeight(299.9);
    main.runUntilIdle();
    EXPECT_EQ(reports, (Reports{7}));
}

TEST_F(IslandExpansionObserverTest, TheFallbackWaitsForTheAnimationOnlyAtFullMotion) {
    observer.expansionBegan(4, ResolvedMotionBehavior::full);
    continuous.advance(Duration::milliseconds(1199));
    main.runUntilIdle();
    EXPECT_TRUE(reports.empty());
    continuous.advance(Duration::milliseconds(1));
    main.runUntilIdle();
    EXPECT_EQ(reports, (Reports{4}));

    observer.expansionBegan(5, ResolvedMotionBehavior::reduced);
    observer.expansionBegan(6, ResolvedMotionBehavior::off);
    EXPECT_EQ(main.runUntilIdle(), 2U);
    EXPECT_EQ(reports, (Reports{4, 5, 6}));
}

}  // namespace
}  // namespace nimbrel
