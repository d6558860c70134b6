// Computing the island's window frames: for one display, and for every display of a three-screen
// setup from the screen list as the overlay does on each screen change.
#include <vector>

#include <benchmark/benchmark.h>

#include "core/display/DisplayPolicyResolver.h"
#include "core/display/WindowFrameCalculator.h"

namespace {

using namespace nimbrel;

HUDLayoutSpec overlaySpec() {
    return {36, 0, {210, 26}, 76, {280, 34}, {360, 164}, 420, 16, 1.15};
}

DisplaySnapshot notchedDisplay() {
    DisplaySnapshot display;
    display.frame = {0, 0, 1512, 982};
    display.visibleFrame = {0, 0, 1512, 950};
    display.safeAreaTopInset = 32;
    display.auxiliaryTopLeft = Rect{0, 950, 663, 32};
    display.auxiliaryTopRight = Rect{849, 950, 663, 32};
    display.backingScaleFactor = 2;
    display.isBuiltIn = true;
    display.isPrimary = true;
    display.displayUUID = "4C0B2F8E-35A1-4E55-9E39-2E5A3C1B7F10";
    return display;
}

DisplaySnapshot plainDisplay(double minX, double width, double height) {
    DisplaySnapshot display;
    display.frame = {minX, 0, width, height};
    display.visibleFrame = {minX, 0, width, height - 25};
    display.backingScaleFactor = 1;
    return display;
}

void notchedDisplayFrames(benchmark::State& state) {
    const auto display = notchedDisplay();
    const auto spec = overlaySpec();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WindowFrameCalculator::frames(display, spec));
    }
}
BENCHMARK(notchedDisplayFrames);

void plainDisplayFrames(benchmark::State& state) {
    const auto display = plainDisplay(0, 1920, 1080);
    const auto spec = overlaySpec();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WindowFrameCalculator::frames(display, spec));
    }
}
BENCHMARK(plainDisplayFrames);

void allDisplaysFromScreenList(benchmark::State& state) {
    const std::vector<DisplaySnapshot> screens{notchedDisplay(), plainDisplay(1512, 2560, 1440),
                                               plainDisplay(-1920, 1920, 1080)};
    const auto spec = overlaySpec();
    for (auto _ : state) {
        const auto selection = DisplayPolicyResolver::resolve(DisplayPolicy::allDisplays(), screens, std::nullopt);
        for (const auto& display : selection.selected) {
            benchmark::DoNotOptimize(display.identityKey());
            benchmark::DoNotOptimize(WindowFrameCalculator::frames(display, spec));
        }
    }
}
BENCHMARK(allDisplaysFromScreenList);

}  // namespace
