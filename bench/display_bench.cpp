// Computing the island's window frames: for one display, and for every display of a three-screen
// setup from the screen list as the overlay does on each screen change.
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/display/DisplayPolicyResolver.h"
#include "core/display/WindowFrameCalculator.h"
#include "tests/core/display/DisplayFixtures.h"

namespace {

using namespace nimbrel;
using nimbrel::testing_support::notchedDisplay;
using nimbrel::testing_support::plainDisplay;

// Shared by all three benchmarks, so their times differ by the displays and not by the sizes.
HUDDesignSizes overlaySizes() {
    return HUDDesignSizes::island(1.15);
}

DisplaySnapshot externalDisplay(Rect frame, std::string uuid) {
    DisplaySnapshot display = plainDisplay();
    display.frame = frame;
    // The origin stays and only the height shrinks: a 2560 × 1440 frame leaves 2560 × 1415
    // visible.
    display.visibleFrame = {frame.x, frame.y, frame.width, frame.height - 25};
    // Both external screens start as copies of the same fixture, so each needs its own identifier
    // to be told apart.
    display.displayUUID = std::move(uuid);
    return display;
}

void notchedDisplayFrames(benchmark::State& state) {
    const auto display = notchedDisplay();
    const auto spec = overlaySizes();
    for (auto _ : state) {
        // Display and sizes are made before the loop, so only the calculation is timed; the result
        // is unused and would otherwise let the compiler drop the work.
        benchmark::DoNotOptimize(WindowFrameCalculator::frames(display, spec));
    }
}
BENCHMARK(notchedDisplayFrames);

void plainDisplayFrames(benchmark::State& state) {
    const auto display = plainDisplay();
    const auto spec = overlaySizes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WindowFrameCalculator::frames(display, spec));
    }
}
BENCHMARK(plainDisplayFrames);

void allDisplaysFromScreenList(benchmark::State& state) {
    // The external screens lie on both sides of the origin: one starts at x = 1512, the other runs
    // from -1920 to 0, so negative coordinates are covered too.
    const std::vector<DisplaySnapshot> screens{
        notchedDisplay(), externalDisplay({1512, 0, 2560, 1440}, "4C0B2F8E-35A1-4E55-9E39-2E5A3C1B7F10"),
        externalDisplay({-1920, 0, 1920, 1080}, "9D2E61A0-7B3C-4F1D-A5E8-0C6B2D9F4E73")};
    const auto spec = overlaySizes();
    for (auto _ : state) {
        // Resolved inside the loop because choosing the displays is part of the work at each
        // screen change. The frames below are computed for the displays it selects, not straight
        // from the list.
        const auto selection = DisplayPolicyResolver::resolve(DisplayPolicy::allDisplays(), screens, std::nullopt);
        for (const auto& display : selection.selected) {
            benchmark::DoNotOptimize(display.identityKey());
            benchmark::DoNotOptimize(WindowFrameCalculator::frames(display, spec));
        }
    }
}
BENCHMARK(allDisplaysFromScreenList);

}  // namespace
