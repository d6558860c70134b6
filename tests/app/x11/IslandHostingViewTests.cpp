// The panel's content on a real X server: the island's root view fills the panel, follows its size,
// and takes the first click while another window has the keyboard.
#include "app/overlay/IslandHostingView.h"

#include <QApplication>
#include <QRegion>

#include "platform/overlay/HUDPanel.h"
#include "tests/app/x11/X11Fixture.h"

namespace nimbrel {
namespace {

using IslandHostingViewTest = X11Test;

TEST_F(IslandHostingViewTest, TheIslandTakesTheFirstClickWithoutActivatingTheProgram) {
    // Covers rows 0 to 599, so it also lies under the panel: a click that fell through would show
    // in its mousePresses.
    const auto other = shownWindow(QRect(0, 0, 1920, 600));
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, other->winId(), XCB_CURRENT_TIME);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return QApplication::activeWindow() == other.get(); }));

    // Rect's y counts up from the bottom of the 1080-row screen: 1080 - 1030 - 50 = 0, so the
    // panel spans rows 0 to 49 and the click at 960,25 lands in its middle.
    HUDPanel panel(Rect{800, 1030, 320, 50});
    auto rootView = std::make_unique<PressCounter>();
    // Taken before rootView is moved from below, which leaves that pointer null; the reference
    // follows the view into the panel's content.
    PressCounter& island = *rootView;
    panel.setContentView(std::make_unique<IslandHostingView>(std::move(rootView)));
    panel.setOutline(outlineOf(QRect(0, 0, 320, 50)));
    panel.setInteractionMode(OverlayPanel::InteractionMode::pointer);
    panel.orderFront();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return island.isVisible(); }));
    EXPECT_EQ(island.size(), QSize(320, 50)) << "the root view fills the panel";

    click(960, 25);

    EXPECT_TRUE(testing_support::processEventsUntil([&] { return island.mousePresses == 1; }));
    EXPECT_EQ(other->mousePresses, 0);
    EXPECT_EQ(focusedWindow(), other->winId()) << "the click did not take the keyboard";
    EXPECT_FALSE(panel.window().isActiveWindow());

    // Still centred at the top edge: 700 + 520 / 2 = 960 and 1000 + 80 = 1080.
    panel.setFrame(Rect{700, 1000, 520, 80});
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return island.size() == QSize(520, 80); }))
        << "and follows the panel's size";
}

}  // namespace
}  // namespace nimbrel
