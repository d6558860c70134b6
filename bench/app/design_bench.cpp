// The island's outline is rebuilt on every animation frame, and every moving value steps once per
// frame: both must stay well inside a 120 Hz frame budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/design/AnimatedValue.h"
#include "app/design/FrameClock.h"
#include "app/design/IslandShape.h"
#include "app/design/MotionTokens.h"

namespace nimbrel {
namespace {

void BM_IslandOutlineFlatTop(benchmark::State& state) {
    IslandShape shape{18, 8.5, 0};
    double width = 180;
    for (auto _ : state) {
        width = width > 400 ? 180 : width + 0.5;
        QPainterPath path = shape.path(QRectF(0, 0, width, 37));
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_IslandOutlineFlatTop);

void BM_IslandOutlineRoundedTop(benchmark::State& state) {
    IslandShape shape{32, 15, 24};
    double height = 120;
    for (auto _ : state) {
        height = height > 400 ? 120 : height + 0.5;
        QPainterPath path = shape.path(QRectF(0, 0, 640, height));
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_IslandOutlineRoundedTop);

// One frame with `range(0)` springs in flight, retargeted now and then as the island's values are.
void BM_AnimationFrame(benchmark::State& state) {
    FrameClock clock;
    std::vector<std::unique_ptr<AnimatedValue>> values;
    for (int i = 0; i < state.range(0); ++i) {
        values.push_back(std::make_unique<AnimatedValue>(clock, 0));
        values.back()->setChangeHandler([](double value) { benchmark::DoNotOptimize(value); });
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                values[i]->animateTo(frame % 60 == 1 ? 400.0 + static_cast<double>(i) : 0.0, MotionTokens::expand);
            }
        }
        clock.advance(1.0 / 120);
    }
}
BENCHMARK(BM_AnimationFrame)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
}  // namespace nimbrel
