// One frame of the expanded island's pager at device pixel ratio 2: the strip follows the pointer (or the
// settle spring steps) and the pager is drawn into an image. Both must stay far inside an 8 ms frame.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/expanded/HUDPager.h"
#include "bench/app/OffscreenBench.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

constexpr int pageWidth = 400;
constexpr double pixelRatio = 2;

using bench::application;
using bench::StillSystem;

// A page about as busy as the island's: six rows of a rounded card, a symbol-sized dot and two lines of
// text; or, to see the pager's own cost, a page that paints nothing.
class RowsPage final : public QWidget {
public:
    RowsPage(HUDPage page, int height, bool busy) : page_(page), height_(height), busy_(busy) {}
    QSize sizeHint() const override { return {0, height_}; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!busy_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int rowHeight = height_ / 6;
        for (int row = 0; row < 6; ++row) {
            const QRectF card(12, row * rowHeight + 4, width() - 24, rowHeight - 8);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 28));
            painter.drawRoundedRect(card, 12, 12);
            painter.setBrush(QColor(255, 159, 10));
            painter.drawEllipse(QPointF(card.left() + 20, card.center().y()), 9, 9);
            painter.setPen(Qt::white);
            painter.drawText(card.adjusted(40, 4, -8, -card.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                             accessibilityLabel(page_) + QStringLiteral(" · row %1").arg(row + 1));
            painter.setPen(QColor(255, 255, 255, 150));
            painter.drawText(card.adjusted(40, card.height() / 2, -8, -4), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("A second line of detail"));
        }
    }

private:
    HUDPage page_;
    int height_;
    bool busy_;
};

struct PagerBench {
    explicit PagerBench(bool busyPages) {
        HUDPagerInputs inputs;
        inputs.pageWidth = pageWidth;
        inputs.minimumHeight = [](HUDPage) { return 100.0; };
        host.resize(pageWidth, 600);
        pager = new HUDPager(
            appearance, frames, continuous, inputs,
            [busyPages](HUDPage page) {
                return std::make_unique<RowsPage>(page, 220 + 40 * static_cast<int>(page), busyPages);
            },
            &host);
        host.show();
        // Every page is built once, by a settle across the whole strip and back.
        select(HUDPage::shelf);
        select(HUDPage::now);
    }
    void select(HUDPage page) {
        HUDPagerInputs inputs = pager->controller().inputs();
        inputs.selection = page;
        pager->setInputs(inputs);
        while (frames.hasMovingValues())
            frames.advance(1.0 / 120);
    }
    void mouse(QEvent::Type type, double x) {
        QMouseEvent event(type, QPointF(x, 50), pager->mapToGlobal(QPointF(x, 50)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pager, &event);
    }
    // Draws the pager as its window's backing store would: cleared, then painted, at twice the pixels.
    void draw() {
        const QSize pixels = pager->size() * pixelRatio;
        if (image.size() != pixels) {
            image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(pixelRatio);
        }
        image.fill(Qt::transparent);
        pager->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }

    QApplication& app = application();
    StillSystem system;
    AppearanceModel appearance{system};
    FrameClock frames;
    ManualTimeSource continuous;
    QWidget host;
    HUDPager* pager;
    QImage image;
};

// A drag across the strip, back and forth: each frame is one pointer move and one drawing. Argument 1
// paints busy pages, 0 pages that paint nothing.
void BM_PagerDragFrame(benchmark::State& state) {
    PagerBench bench(state.range(0) != 0);
    bench.mouse(QEvent::MouseButtonPress, 390);
    double x = 390;
    double step = -3;
    for (auto _ : state) {
        x += step;
        if (x < -800 || x > 390) step = -step;
        bench.mouse(QEvent::MouseMove, x);
        bench.draw();
    }
    bench.mouse(QEvent::MouseButtonRelease, x);
}
BENCHMARK(BM_PagerDragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A settle from the first page to the last and back, with all four pages live: each frame is one step of
// the spring and one drawing.
void BM_PagerSettleFrame(benchmark::State& state) {
    PagerBench bench(state.range(0) != 0);
    HUDPagerInputs inputs = bench.pager->controller().inputs();
    for (auto _ : state) {
        if (!bench.frames.hasMovingValues()) {
            inputs.selection = inputs.selection == HUDPage::now ? HUDPage::shelf : HUDPage::now;
            bench.pager->setInputs(inputs);
        }
        bench.frames.advance(1.0 / 120);
        bench.draw();
    }
}
BENCHMARK(BM_PagerSettleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
