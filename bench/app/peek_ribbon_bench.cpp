// One frame of the peek with both wings beside a camera housing, and one frame of the compact ribbon, at
// device pixel ratio 2: the reveal spring steps and the view is drawn into an image. Both must stay far
// inside an 8 ms frame.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "app/overlay/CompactRibbonView.h"
#include "app/overlay/PeekCardView.h"
#include "bench/app/IslandBenchModels.h"
#include "bench/app/OffscreenBench.h"

namespace nimbrel {
namespace {

using bench::application;
using bench::IslandBenchModels;

constexpr double pixelRatio = 2;

// A display 400 points wide with its island and a camera housing at the top edge.
HUDFrames notchedFrames() {
    HUDFrames frames;
    frames.panel = {0, 0, 400, 100};
    frames.compact = {50, 68, 300, 32};
    frames.peek = {40, 64, 320, 36};
    frames.obstruction = TopObstruction::camera({150, 68, 100, 32});
    return frames;
}

void drawFrame(QWidget& view, QImage& image) {
    image.fill(Qt::black);
    QPainter painter(&image);
    view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

void BM_PeekWithBothWingsFrame(benchmark::State& state) {
    application();
    IslandBenchModels island;
    PeekCardView card(island.surfaceEnvironment().views);
    card.setGeometryInputs(notchedFrames(), 26, std::nullopt);
    // A charging battery: a symbol on the left, a charge ring's worth of text on the right, and the lip.
    card.setEvent(HUDEvent({.id = Uuid::random(),
                            .sourceID = SourceID::power(),
                            .kind = HUDKind::power,
                            .semanticKey = "power",
                            .priority = HUDPriority::normal,
                            .content = PowerContent{.isOnACPower = true, .isCharging = true, .batteryPercent = 42},
                            .createdAt = MonotonicInstant::fromOrigin(Duration::seconds(1)),
                            .sensitivity = DataSensitivity::publicState}));
    card.resize(card.sizeHint());
    QImage image(card.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    for (auto _ : state) {
        if (!island.clock.hasMovingValues()) card.reveal();
        island.clock.advance(1.0 / 120);
        drawFrame(card, image);
    }
}
BENCHMARK(BM_PeekWithBothWingsFrame)->Unit(benchmark::kMicrosecond);

void BM_CompactRibbonFrame(benchmark::State& state) {
    application();
    IslandBenchModels island;
    HUDStoreSettings settings;
    settings.idleContent = IdleContent::calendar;
    island.store->applySettings(settings);
    CompactRibbonView ribbon(island.surfaceEnvironment().views);
    ribbon.setFrames(notchedFrames());
    ribbon.resize(ribbon.sizeHint());
    QImage image(ribbon.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    for (auto _ : state) {
        ribbon.refresh();
        drawFrame(ribbon, image);
    }
}
BENCHMARK(BM_CompactRibbonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
