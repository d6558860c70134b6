// The overlay panel off X11 (Qt's offscreen platform): no input region exists there, so its widgets
// ignore the pointer while it is passive; its frame and order still follow every request.
#include "platform/overlay/HUDPanel.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using Mode = OverlayPanel::InteractionMode;

TEST(HUDPanelOffscreen, IgnoresThePointerWhilePassiveAndTakesFocusOnlyInKeyboardMode) {
    testing_support::qtApplication();
    HUDPanel panel(Rect{10, 20, 300, 40});
    EXPECT_FALSE(panel.isOrderedIn()) << "created ordered out";
    EXPECT_TRUE(panel.window().testAttribute(Qt::WA_TransparentForMouseEvents));

    panel.orderFront();
    EXPECT_TRUE(panel.isOrderedIn());
    EXPECT_FALSE(panel.makeKey());

    panel.setInteractionMode(Mode::keyboard);
    EXPECT_FALSE(panel.window().testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(panel.makeKey());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return panel.isKey(); }));

    panel.setInteractionMode(Mode::passive);
    EXPECT_TRUE(panel.window().testAttribute(Qt::WA_TransparentForMouseEvents));
    panel.orderOut();
    EXPECT_FALSE(panel.isOrderedIn());
}

}  // namespace
}  // namespace nimbrel
