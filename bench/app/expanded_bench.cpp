// One frame of the expanded island at device pixel ratio 2 while the pointer drags its pager across four
// live pages: the pointer moves the strip, the dots follow, and the whole view is drawn into an image.
// It must stay far inside an 8 ms frame.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/HUDNavigationModel.h"
#include "app/expanded/ExpandedHUDView.h"
#include "app/expanded/HUDPager.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/shell/HUDStore.h"
#include "bench/app/OffscreenBench.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {
namespace {

constexpr double pixelRatio = 2;

using bench::application;
using bench::NoWorkspace;
using bench::StillSystem;

HUDFrames panelFrames() {
    HUDFrames frames;
    frames.panel = {0, 700, 600, 200};
    frames.expanded = {100, 720, 400, 180};
    frames.contentTopInset = 8;
    return frames;
}

// The pointer drags the pager back and forth across all four pages; each frame is one pointer move and
// one drawing of the whole view at twice the pixels.
void BM_ExpandedDragFrame(benchmark::State& state) {
    application();
    ManualTimeSource time;
    ManualTimeSource continuous;
    ManualExecutor main;
    const ManualWallClock wall(WallInstant::referenceDate());
    auto router = std::make_shared<EventRouter>(time, main, PresentationPolicy::defaultPolicy());
    const auto store = HUDStore::create(SerialEventRouter(router, main), time, main);
    store->startConsuming();
    store->apply(HUDInput::activate());
    store->apply(HUDInput::hotkeyToggled());
    main.runUntilIdle();
    StillSystem system;
    AppearanceModel appearance{system};
    FrameClock frames;
    HUDNavigationModel navigation;
    NoWorkspace workspace;
    ComponentRegistry owners;
    ActionDispatcher dispatcher{workspace, owners};
    ObservableValue<HUDFrames> layout{panelFrames()};
    const ExpandedHUDEnvironment environment{*store, appearance, dispatcher, navigation,
                                             frames, continuous, wall,       main};
    QWidget host;
    host.resize(600, 400);
    auto* view = new ExpandedHUDView(environment,
                                     {.frames = ObservableReader(layout),
                                      .renderedExpandedGlobal =
                                          [] {
                                              return Rect{100, 720, 400, 180};
                                          },
                                      .publishHeight = [](double) {}},
                                     &host);
    host.show();
    // Every page is built once by a settle across the strip and back, so all four are live in the drag.
    for (HUDPage page : {HUDPage::shelf, HUDPage::now}) {
        navigation.selectPage(page);
        while (frames.hasMovingValues())
            frames.advance(1.0 / 120);
    }
    HUDPager& pager = view->pager();
    const auto mouse = [&pager](QEvent::Type type, double x) {
        QMouseEvent event(type, QPointF(x, 50), pager.mapToGlobal(QPointF(x, 50)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&pager, &event);
    };
    QImage image;
    mouse(QEvent::MouseButtonPress, 390);
    double x = 390;
    double step = -3;
    for (auto _ : state) {
        x += step;
        if (x < -800 || x > 390) step = -step;
        mouse(QEvent::MouseMove, x);
        const QSize pixels = view->size() * pixelRatio;
        if (image.size() != pixels) {
            image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(pixelRatio);
        }
        image.fill(Qt::black);
        view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
    mouse(QEvent::MouseButtonRelease, x);
    store->stop();
    main.runUntilIdle();
}
BENCHMARK(BM_ExpandedDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
