// One display's island over a recording panel: creation, rebuilds, the mode's input behaviour and
// retirement.
#include "app/overlay/OverlayWindowController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "app/overlay/IslandFrames.h"
#include "app/overlay/IslandHostingView.h"
#include "tests/core/display/DisplayFixtures.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingOverlayPanelClient.h"

namespace nimbrel {
namespace {

using testing_support::OverlayPanelRecord;
using testing_support::OverlayPanelRequest;
using RequestKind = OverlayPanelRequest::Kind;
using Mode = OverlayPanel::InteractionMode;

// Holds one controller over a panel that only records what it is asked. The tests drive the
// controller through update, apply and retire, or change its layout, then read the record. Member
// order matters: the controller calls the root view builder while it is being constructed, and the
// builder writes to `boundLayout` and `rootView`, so those must already be initialised or their
// own initialisers would wipe the result.
class OverlayWindowControllerTest : public ::testing::Test {
protected:
    static OverlayWindowController::Placement placement(double sizeScale, bool hideFromScreenCapture = false) {
        const DisplaySnapshot display = testing_support::notchedDisplay();
        return {.frames = islandFrames(display, sizeScale),
                .snapshot = display,
                .showInFullscreen = false,
                .hideFromScreenCapture = hideFromScreenCapture};
    }

    // Relies on the controller having made its panel in its constructor; front() on an empty list
    // would be undefined.
    OverlayPanelRecord& record() { return *panels.panels.front(); }
    // Requests of the given kinds since the last call.
    std::vector<RequestKind> takeRequests() {
        std::vector<RequestKind> kinds;
        for (const auto& request : record().requests) {
            kinds.push_back(request.kind);
        }
        // Emptying the log makes the next call report only what the step in between caused, so
        // tests call this once before the step they examine and drop the result.
        record().requests.clear();
        return kinds;
    }

    // Made before the controller builds its views.
    QApplication& application = testing_support::qtApplication();
    testing_support::RecordingOverlayPanelClient panels;
    // Far from the island, so a mode that depends on the pointer comes out passive until a test
    // moves it.
    Point pointer{10, 10};
    OverlayLayoutModel* boundLayout = nullptr;
    // Watches the view without owning it and turns null when the view is destroyed, which is how
    // the retirement test sees that.
    QPointer<QWidget> rootView;
    OverlayWindowController controller{panels, placement(1, true),
                                       [this](OverlayLayoutModel& layout) {
                                           boundLayout = &layout;
                                           auto view = std::make_unique<QWidget>();
                                           rootView = view.get();
                                           return view;
                                       },
                                       [this] { return pointer; }};
};

TEST_F(OverlayWindowControllerTest, MakesAPassiveHiddenPanelHoldingTheRootViewBoundToItsLayout) {
    ASSERT_EQ(panels.panels.size(), 1U);
    EXPECT_EQ(record().frame, (Rect{528, 482, 456, 500}));
    EXPECT_FALSE(record().orderedIn);
    EXPECT_EQ(record().mode, Mode::passive);
    EXPECT_FALSE(record().showInFullscreen);
    EXPECT_TRUE(record().excludedFromScreenCaptureRequested);
    EXPECT_EQ(boundLayout, &controller.layout());
    // The panel's content is not the root view itself but a hosting view around it, so the cast
    // comes first and the identity is checked one level down.
    const auto* hosting = dynamic_cast<IslandHostingView*>(record().content.get());
    ASSERT_NE(hosting, nullptr);
    EXPECT_EQ(&hosting->rootView(), rootView.data());
}

// A measured content height is worth keeping only while the width it was laid out for stays the
// same.
TEST_F(OverlayWindowControllerTest, KeepsAMeasuredHeightWhileTheExpandedWidthStays) {
    OverlayLayoutModel& layout = controller.layout();
    layout.setExpandedContentHeight(240);
    layout.setRenderedExpandedHeight(240);
    takeRequests();

    // 0.8 keeps the notched island's sizes but shrinks the panel.
    controller.update(placement(0.8));
    EXPECT_EQ(layout.expandedContentHeight().value(), 240);
    EXPECT_EQ(layout.renderedExpandedHeight().value(), 240);
    // The panel shrinks from 500 to 416 high and still hangs from the top edge: 982 − 416 = 566.
    EXPECT_EQ(layout.frames().value().panel, (Rect{528, 566, 456, 416}));
    EXPECT_EQ(record().frame, (Rect{528, 566, 456, 416}));
    // The second placement leaves capture hiding at its default, false, so an update also carries
    // this setting to the existing panel.
    EXPECT_FALSE(record().excludedFromScreenCaptureRequested);
    const auto requests = takeRequests();
    // No mode has been applied yet, so new frames alone must neither bring the panel on screen nor
    // touch its input mode.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), RequestKind::orderFront), 0);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), RequestKind::setInteractionMode), 0);

    // 1.3 widens the expanded island to 468.
    controller.update(placement(1.3));
    // At the new width, 360 × 1.3 = 468, the old measurement no longer holds: the content height
    // returns to 0 and the drawn height leaves 240 for 213.5.
    EXPECT_EQ(layout.expandedContentHeight().value(), 0);
    EXPECT_EQ(layout.renderedExpandedHeight().value(), 213.5);
}

// Only the drawn height is set here, not the content height, so the island counts as unmeasured
// and 90 gives way to the frame's 164 although the placement keeps the same size.
TEST_F(OverlayWindowControllerTest, AnUnmeasuredIslandFollowsTheNewExpandedHeight) {
    controller.layout().setRenderedExpandedHeight(90);
    controller.update(placement(1));
    EXPECT_EQ(controller.layout().renderedExpandedHeight().value(), 164);
}

TEST_F(OverlayWindowControllerTest, TheKeyboardIsTakenWhileOpenAndGivenBackOnCollapse) {
    controller.apply(HUDMode::expanded(), true, false, false);
    EXPECT_TRUE(record().orderedIn);
    EXPECT_EQ(record().mode, Mode::keyboard);
    EXPECT_TRUE(record().isKey);

    takeRequests();
    controller.apply(HUDMode::compact(), false, false, true);
    // The order is part of the check: the panel leaves keyboard mode first and gives up the key
    // focus second.
    EXPECT_EQ(takeRequests(), (std::vector<RequestKind>{RequestKind::setInteractionMode, RequestKind::resignKey}));
    EXPECT_FALSE(record().isKey);
    EXPECT_EQ(record().mode, Mode::passive);
    EXPECT_TRUE(record().orderedIn);

    // The mode is set only when it changes, and focus is given back only by a panel that had it.
    controller.apply(HUDMode::compact(), false, false, true);
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(OverlayWindowControllerTest, AnOpenIslandTakesThePointerWhereverItIsDrawn) {
    // Inside the expanded frame, 576…936 by 818…982. The pointer-inside flag below is false, so
    // the position alone earns pointer mode.
    pointer = {600, 900};
    controller.apply(HUDMode::pinned(), false, false, false);
    EXPECT_EQ(record().mode, Mode::pointer);
    EXPECT_FALSE(record().isKey);

    // Drawn 40 high the island covers 942…982, or from 938 with its 4 pt margin. The pointer at
    // 900 is now below it, and the panel turns passive even with the inside flag set.
    controller.layout().setRenderedExpandedHeight(40);
    controller.apply(HUDMode::pinned(), false, true, false);
    EXPECT_EQ(record().mode, Mode::passive);
    // Passive, the panel still takes a press on the island as drawn, and only there its outline.
    EXPECT_EQ(record().passiveInputArea, controller.layout().renderedExpandedGlobal().insetBy(-4, -4));
    QPainterPath outline;
    outline.addRoundedRect(100, 0, 200, 40, 12, 12);
    // No apply follows, so the outline has to reach the panel from the layout's change itself.
    controller.layout().setOutline(outline);
    EXPECT_EQ(record().outline, outline);
}

TEST_F(OverlayWindowControllerTest, HiddenOrdersOutAndAnyOtherModeOrdersBackIn) {
    pointer = {700, 960};
    controller.apply(HUDMode::compact(), false, true, true);
    EXPECT_EQ(record().mode, Mode::pointer);
    // The pointer and the flags stay as they were; the mode alone takes the panel off screen and
    // makes it passive. The peek below then restores both.
    controller.apply(HUDMode::hidden(), false, true, true);
    EXPECT_FALSE(record().orderedIn);
    EXPECT_EQ(record().mode, Mode::passive);
    controller.apply(HUDMode::peek(Uuid{}), false, true, false);
    EXPECT_TRUE(record().orderedIn);
    EXPECT_EQ(record().mode, Mode::pointer);
}

TEST_F(OverlayWindowControllerTest, RetiringReleasesTheIslandsViews) {
    controller.apply(HUDMode::compact(), false, false, false);
    controller.retire();
    EXPECT_FALSE(record().orderedIn);
    EXPECT_EQ(record().content, nullptr);
    // Null here means the view was destroyed, not merely taken out of the panel.
    EXPECT_TRUE(rootView.isNull());
}

}  // namespace
}  // namespace nimbrel
