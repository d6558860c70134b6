// The frames of the island opening and closing on a real X server (Xvfb of its own): at each frame the
// animations step, the surface is drawn into an image at the screen's pixels, and the drawn outline cuts
// the panel's window, its bounding and input shapes sent to the server. It must stay far inside an 8 ms
// frame, and costs no round trip to the server.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "app/overlay/HUDSurfaceView.h"
#include "app/overlay/OverlayLayoutModel.h"
#include "bench/app/IslandBenchModels.h"
#include "core/concurrency/Subscription.h"
#include "platform/overlay/HUDPanel.h"
#include "platform/screens/ScreenSpace.h"
#include "tests/support/XvfbServer.h"

namespace nimbrel {
namespace {

// A panel 400 × 300 points at the top middle of the 1920 × 1080 screen, its island opening to 360 × 300.
HUDFrames frames() {
    HUDFrames result;
    result.panel = {760, 780, 400, 300};
    result.compact = {860, 1048, 200, 32};
    result.peek = {800, 1044, 320, 36};
    result.expanded = {780, 780, 360, 300};
    return result;
}

void BM_IslandExpansionFrameWithItsShape(benchmark::State& state) {
    std::string failure;
    if (testing_support::qtApplicationOnXvfb(failure) == nullptr) {
        state.SkipWithError(("no X server: " + failure).c_str());
        return;
    }
    bench::IslandBenchModels models;
    OverlayLayoutModel layout(frames());

    HUDPanel panel(frames().panel);
    auto view = std::make_unique<HUDSurfaceView>(models.surfaceEnvironment(), layout);
    HUDSurfaceView& surface = *view;
    panel.setContentView(std::move(view));
    const Subscription outline =
        layout.outline().addObserver([&panel](const QPainterPath& path) { panel.setOutline(path); });
    panel.orderFront();
    QCoreApplication::processEvents();

    const double ratio = panel.window().devicePixelRatioF();
    QImage image(surface.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    std::int64_t frameCount = 0;
    for (auto _ : state) {
        // Each expansion and collapse runs to its end, then the next begins.
        if (!models.clock.hasMovingValues()) {
            if (models.store->mode().value().isOpen()) {
                models.store->apply(HUDInput::collapseRequested());
            } else {
                surface.compactTapped();
            }
            models.main.runUntilIdle();
        }
        models.clock.advance(1.0 / 120);
        // The outline follows the frame once the main loop turns; Qt sends the shapes then.
        QCoreApplication::processEvents();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        surface.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        ++frameCount;
    }
    state.SetItemsProcessed(frameCount);
    panel.orderOut();
}
BENCHMARK(BM_IslandExpansionFrameWithItsShape)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
