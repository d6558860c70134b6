// One frame of the expanded island's pager at device pixel ratio 2: the strip follows the pointer (or the
// settle spring steps) and the pager is drawn into an image. Both must stay far inside an 8 ms frame, and
// a drag frame over pages of the island's own views under 1 ms.
// Here (8 cores shared with other builds, load average near 24), CPU time per drag frame: the pager alone
// 36 to 44 us; pages of the agenda's chips 2.6 to 3.2 ms while the chips drew their text anew at each
// frame, 0.15 to 0.26 ms since they keep their drawings (a settle frame 0.13 to 0.18 ms); pages drawn anew
// at each frame 2.0 to 2.6 ms. Before, the image was made again at every new height of the pager (its
// page faults made the empty pages' frame 0.15 or 1 ms by the run) and took an opaque background the
// pager never paints: drag frames of busy pages then measured 1.6 to 2.2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/expanded/HUDPager.h"
#include "app/today/AgendaEventChip.h"
#include "bench/app/OffscreenBench.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel {
namespace {

constexpr int pageWidth = 400;
constexpr double pixelRatio = 2;

using bench::application;
using bench::StillSystem;

// What the pages show: 0 nothing, to see the pager's own cost; 1 a page about as busy as the island's,
// six of the agenda's event chips (a rounded card, a bar and two lines of text; a meeting symbol on every
// third), the island's own views, which keep their drawings; 2 the same rows drawn anew at every frame,
// as a view that keeps nothing draws them.
enum class PageContent { empty, islandViews, drawnEachFrame };

class RowsPage final : public QWidget {
public:
    RowsPage(const AppearanceModel& appearance, FrameClock& frames, HUDPage page, int height, PageContent content)
        : page_(page), height_(height), content_(content) {
        if (content_ != PageContent::islandViews) return;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 4, 12, 4);
        column->setSpacing(8);
        for (int row = 0; row < rowCount; ++row) {
            AgendaEventChipLook look{.title = title(row),
                                     .timeLabel = QStringLiteral("A second line of detail"),
                                     .color = RGBAColor::bytes(255, 159, 10),
                                     .showsJoinSymbol = row % 3 == 0};
            column->addWidget(new AgendaEventChip(appearance, frames, std::move(look), this));
        }
        column->addStretch(1);
    }
    QSize sizeHint() const override { return {0, height_}; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (content_ != PageContent::drawnEachFrame) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int rowHeight = height_ / rowCount;
        for (int row = 0; row < rowCount; ++row) {
            const QRectF card(12, row * rowHeight + 4, width() - 24, rowHeight - 8);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 28));
            painter.drawRoundedRect(card, 12, 12);
            painter.setBrush(QColor(255, 159, 10));
            painter.drawEllipse(QPointF(card.left() + 20, card.center().y()), 9, 9);
            painter.setPen(Qt::white);
            painter.drawText(card.adjusted(40, 4, -8, -card.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                             title(row));
            painter.setPen(QColor(255, 255, 255, 150));
            painter.drawText(card.adjusted(40, card.height() / 2, -8, -4), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("A second line of detail"));
        }
    }

private:
    static constexpr int rowCount = 6;

    QString title(int row) const { return accessibilityLabel(page_) + QStringLiteral(" · row %1").arg(row + 1); }

    HUDPage page_;
    int height_;
    PageContent content_;
};

struct PagerBench {
    explicit PagerBench(PageContent content) {
        HUDPagerInputs inputs;
        inputs.pageWidth = pageWidth;
        inputs.minimumHeight = [](HUDPage) { return 100.0; };
        host.resize(pageWidth, 600);
        pager = new HUDPager(
            appearance, frames, continuous, inputs,
            [this, content](HUDPage page) {
                return std::make_unique<RowsPage>(appearance, frames, page, 270 + 40 * static_cast<int>(page), content);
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
    // Draws the pager as its window's backing store would, at twice the pixels: the panel keeps one buffer
    // of its own size, whose part under the pager is cleared and then painted by the pager's children (the
    // pager fills no background of its own).
    void draw() {
        if (image.isNull()) {
            image = QImage(host.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(pixelRatio);
        }
        {
            QPainter clear(&image);
            clear.setCompositionMode(QPainter::CompositionMode_Source);
            clear.fillRect(QRect(QPoint(), pager->size()), Qt::transparent);
        }
        pager->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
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

// A drag across the strip, back and forth: each frame is one pointer move and one drawing. The argument
// is the pages' content.
void BM_PagerDragFrame(benchmark::State& state) {
    PagerBench bench(static_cast<PageContent>(state.range(0)));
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
BENCHMARK(BM_PagerDragFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A settle from the first page to the last and back, with all four pages live: each frame is one step of
// the spring and one drawing.
void BM_PagerSettleFrame(benchmark::State& state) {
    PagerBench bench(static_cast<PageContent>(state.range(0)));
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
BENCHMARK(BM_PagerSettleFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbrel
