// The lock card's panel on a real X server, as a person sees it over another window, with and without a
// compositing manager.
#include <optional>

#include "platform/overlay/DesktopOverlayPanelClient.h"
#include "tests/app/lock/LockWidgetFixture.h"
#include "tests/app/x11/ScreenManagerProcess.h"
#include "tests/app/x11/WindowBeneath.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/support/FakeSignalCenter.h"
#include "tests/support/FrameSteps.h"

namespace nimbrel {
namespace {

using LockCardOnX11Test = X11Test;

// Without a wallpaper and with nothing to show, the card left a black rectangle over the screen.
TEST_F(LockCardOnX11Test, ACardWithNothingToShowLeavesWhatLiesBeneathInView) {
    X11TestDesktop desktop;
    for (const char* property : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        xcb_delete_property(desktop.connection(), desktop.root(), desktop.atom(property));
    }
    desktop.sync();
    testing_support::LockWidgetParts parts;
    parts.screen = Rect{0, 0, 1920, 1080};
    // Where the compact card rests on that screen, in the X server's pixels.
    const QRect card(800, 690, 320, 152);
    const WindowBeneath beneath(QColor(40, 200, 60), card.adjusted(-100, -100, 100, 100));
    DesktopOverlayPanelClient panels;
    testing_support::FakeSignalCenter signals;
    const auto controller = parts.startWidget(signals, &panels);
    signals.reading.isScreenLocked = true;
    signals.send(DistributedSignal::screenIsLocked);
    parts.mainExecutor.runUntilIdle();
    ASSERT_FALSE(controller->contentModel().content().value().has_value());
    // The next heartbeat, and the card's fade.
    const auto heartbeat = [&] {
        parts.wallClock.advance(Duration::milliseconds(750));
        parts.clock.advance(Duration::milliseconds(750));
        parts.mainExecutor.runUntilIdle();
        testing_support::stepFrames(parts.frames, parts.clock, 0.3);
        parts.mainExecutor.runUntilIdle();
    };

    const QRect middle(card.center(), QSize(1, 1));
    const auto shown = [&] { return QColor(screenImage(middle).pixel(0, 0)); };
    for (const bool compositing : {false, true}) {
        std::optional<CompositingManager> manager;
        if (compositing) manager.emplace(connection);
        // A track to show brings the card over the window: the panel is on screen.
        parts.media.set(testing_support::playingTrack());
        heartbeat();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return shown() != beneath.colour; }, 60000))
            << "compositing " << compositing;
        // The track stops: the card has nothing to show, and shows nothing.
        parts.media.set(std::nullopt);
        heartbeat();
        ASSERT_FALSE(controller->contentModel().content().value().has_value());
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return shown() == beneath.colour; }, 60000))
            << "compositing " << compositing << ": " << shown().name().toStdString();
    }
}

}  // namespace
}  // namespace nimbrel
