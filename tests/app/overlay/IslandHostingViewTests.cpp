// The panel's content on Qt's offscreen platform: it draws nothing of its own, so the panel stays clear
// wherever the island does not paint, at every device pixel ratio.
#include "app/overlay/IslandHostingView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/overlay/HUDPanel.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// A root view that paints a capsule in its middle and nothing elsewhere.
class CapsuleView final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        const QRectF capsule = QRectF(rect()).adjusted(40, 0, -40, -20);
        painter.drawRoundedRect(capsule, 15, 15);
    }
};

TEST(IslandHostingView, LeavesThePanelClearWhereTheIslandDoesNotPaint) {
    testing_support::qtApplication();
    HUDPanel panel(Rect{760, 1030, 320, 50});
    panel.setContentView(std::make_unique<IslandHostingView>(std::make_unique<CapsuleView>()));
    panel.orderFront();

    for (const qreal ratio : {1.0, 2.0}) {
        QImage image(panel.window().size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        panel.window().render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

        const auto alphaAt = [&](int x, int y) { return qAlpha(image.pixel(int(x * ratio), int(y * ratio))); };
        EXPECT_EQ(alphaAt(5, 5), 0) << "beside the island, at ratio " << ratio;
        EXPECT_EQ(alphaAt(160, 45), 0) << "below the island, at ratio " << ratio;
        EXPECT_EQ(alphaAt(160, 15), 255) << "on the island, at ratio " << ratio;
    }
}

}  // namespace
}  // namespace nimbrel
