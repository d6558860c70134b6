// One frame of the whole island surface in a peek with both wings beside a camera housing, at device
// pixel ratio 2: the animations step and the surface with its peek card is drawn into an image. It must
// stay far inside an 8 ms frame.
#include <benchmark/benchmark.h>

#include <memory>

#include <QImage>
#include <QPainter>

#include "app/overlay/HUDSurfaceView.h"
#include "app/overlay/OverlayLayoutModel.h"
#include "app/overlay/PeekCardView.h"
#include "bench/app/IslandBenchModels.h"
#include "bench/app/OffscreenBench.h"

namespace nimbrel {
namespace {

constexpr double pixelRatio = 2;

// A display 400 points wide with its island and a camera housing at the top edge.
HUDFrames notchedFrames() {
    HUDFrames frames;
    frames.panel = {0, 0, 400, 100};
    frames.compact = {100, 68, 200, 32};
    frames.peek = {40, 64, 320, 36};
    frames.expanded = {20, 0, 360, 100};
    frames.obstruction = TopObstruction::camera({150, 68, 100, 32});
    return frames;
}

void BM_IslandSurfacePeekFrame(benchmark::State& state) {
    bench::application();
    bench::IslandBenchModels models;
    OverlayLayoutModel layout(notchedFrames());
    HUDSurfaceView surface(models.surfaceEnvironment(), layout);
    surface.resize(400, 100);
    // A charging battery: a symbol on the left, its percentage on the right, and the lip.
    models.router->submit(
        HUDEvent({.id = Uuid::random(),
                  .sourceID = SourceID::power(),
                  .kind = HUDKind::power,
                  .semanticKey = "power",
                  .priority = HUDPriority::normal,
                  .content = PowerContent{.isOnACPower = true, .isCharging = true, .batteryPercent = 42},
                  .createdAt = models.time.now(),
                  .sensitivity = DataSensitivity::publicState}));
    models.main.runUntilIdle();
    if (models.store->mode().value().kind() != HUDMode::Kind::peek) state.SkipWithError("the event did not peek");

    QImage image(surface.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    for (auto _ : state) {
        if (!models.clock.hasMovingValues()) surface.peekCard().reveal();
        models.clock.advance(1.0 / 120);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        surface.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_IslandSurfacePeekFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
