/*
 * Drives an input monitor with synthetic wheel and Escape events and counts what still reaches an
 * ordinary widget. The events are sent to the widget's native window, so the monitor can see them
 * before Qt hands them on to the widget's handlers. For a wheel turn, the callback's return value
 * decides whether it goes further; for Escape, the island's mode and the window's panel mark
 * decide together.
 */
#include "app/overlay/OverlayInputMonitor.h"

#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "app/expanded/IslandEscapeRoute.h"
#include "app/expanded/WindowReader.h"
#include "tests/app/overlay/OverlayViewFixture.h"

namespace nimbrel {
namespace {

// A window that counts the key presses and wheel turns that reach it.
class CountingWindow final : public QWidget {
public:
    int keys = 0;
    int wheels = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void wheelEvent(QWheelEvent*) override { ++wheels; }
};

class OverlayInputMonitorTest : public OverlayViewFixture {
protected:
    OverlayInputMonitorTest() {
        store->startConsuming();
        store->apply(HUDInput::activate());
        main.runUntilIdle();
        window.resize(100, 40);
        // Showing the widget gives it its native window; before that windowHandle() is null and
        // the send helpers would have no receiver.
        window.show();
    }

    void sendWheel() {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.windowHandle(), &wheel);
    }

    void sendEscape() {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &escape);
    }

    CountingWindow window;
    std::vector<ScrollEvent> offered;
    bool consume = false;
    // Declared last because its callback uses `offered` and `consume` through `this`: both exist
    // before the monitor does and outlive it.
    OverlayInputMonitor monitor{*store, time, nullptr, [this](const ScrollEvent& event) {
                                    offered.push_back(event);
                                    return consume;
                                }};
};

TEST_F(OverlayInputMonitorTest, EachWheelEventIsOfferedOnceAndAConsumedOneGoesNoFurther) {
    sendWheel();
    ASSERT_EQ(offered.size(), 1U);
    EXPECT_EQ(offered[0].window, WindowReader::identity(window.windowHandle()));
    EXPECT_EQ(window.wheels, 1);

    // The callback now claims the turn: the offers rise to 2 while the window's own count stays at
    // 1.
    consume = true;
    sendWheel();
    EXPECT_EQ(offered.size(), 2U);
    EXPECT_EQ(window.wheels, 1);
}

TEST_F(OverlayInputMonitorTest, EscapeIsTheOpenIslandsOnlyInAnOverlayPanel) {
    store->apply(HUDInput::clickActivated());
    main.runUntilIdle();
    sendEscape();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::expanded) << "not a panel: the window keeps its key";
    EXPECT_EQ(window.keys, 1);

    IslandEscapeRoute::markOverlayPanel(window);
    sendEscape();
    main.runUntilIdle();
    EXPECT_EQ(store->mode().value().kind(), HUDMode::Kind::compact);
    EXPECT_EQ(window.keys, 1);

    // A collapsed island leaves Escape to the window.
    sendEscape();
    EXPECT_EQ(window.keys, 2);
}

}  // namespace
}  // namespace nimbrel
