/*
 * Feeds made-up Qt wheel events to the reader and checks the scroll events it returns, along with
 * the gesture endings it reports by callback. Both go into one log in the order they happen, so a
 * stream is judged by its list of short descriptions. Time is a manual clock, moved on before each
 * event and after the last one, which makes the quiet gap that ends a gesture exact to the
 * millisecond. What a device is comes from a fake device client where it has an entry, otherwise
 * from Qt's own description and the pixel deltas.
 */
#include "platform/input/ScrollEventReader.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QPointingDevice>
#include <QScreen>
#include <QWheelEvent>

#include "core/time/ManualTimeSource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeScrollDeviceClient.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// The devices of the streams: two that the device client describes (as the X11 driver's properties
// would) and two that only Qt's event describes.
enum class Device { describedTouchpad, describedMouse, qtTouchpad, qtMouse };

// One wheel event of a stream: it arrives `afterMs` after the one before on the continuous clock.
struct Input {
    // Moves both the clock and the event's timestamp, so the two stay in step.
    int afterMs = 0;
    QPoint angle{};
    QPoint pixel{};
    Device device = Device::describedTouchpad;
    bool inverted = false;
};

class ScrollEventReaderTest : public ::testing::Test {
protected:
    // Before the devices, which need the application.
    QApplication& application = testing_support::qtApplication();

    ScrollEventReaderTest() {
        // The keys are the system ids of the two described devices below; 13 and 14 get no entry,
        // which leaves Qt's word to decide for them.
        devices.devices[11] = {.isTouchpad = true, .naturalScrolling = false};
        devices.devices[12] = {.isTouchpad = false, .naturalScrolling = false};
        // Called from inside `read` when another device cuts in, or from the clock when the gap
        // runs out. `feed` logs its own event after `read` returns, so an ending that an event
        // causes stands before it in the log.
        reader.setOnGestureEnded([this](const ScrollEvent& event) {
            told.push_back(event);
            log.push_back(describe(event));
        });
    }

    const QPointingDevice& device(Device which) const {
        switch (which) {
        case Device::describedTouchpad:
            return describedTouchpad;
        case Device::describedMouse:
            return describedMouse;
        case Device::qtTouchpad:
            return qtTouchpad;
        case Device::qtMouse:
            break;
        }
        return qtMouse;
    }

    // The clock moves before the event is read: a gap that runs out in between ends the old
    // gesture first, and the event then begins a new one. After 100 ms the log reads "ended",
    // "began", after 99 ms "changed".
    ScrollEvent feed(const Input& input, QPointF global = {100, 50}) {
        clock.advance(Duration::milliseconds(input.afterMs));
        timestampMs += static_cast<ulong>(input.afterMs);
        QWheelEvent event({5, 5}, global, input.pixel, input.angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          input.inverted, Qt::MouseEventNotSynthesized, &device(input.device));
        event.setTimestamp(timestampMs);
        // The window number is arbitrary; the reader is expected to hand it on unchanged.
        const ScrollEvent read = reader.read(event, 0x5150);
        log.push_back(describe(read));
        return read;
    }

    // Zero deltas are left out, so the end of a gesture reads as a bare "ended". An event without
    // a phase is a plain wheel step.
    static std::string describe(const ScrollEvent& event) {
        std::ostringstream text;
        if (event.phase.empty()) {
            text << "wheel";
        } else if (event.phase == ScrollPhase::began) {
            text << "began";
        } else if (event.phase == ScrollPhase::changed) {
            text << "changed";
        } else if (event.phase == ScrollPhase::ended) {
            text << "ended";
        }
        if (!event.momentumPhase.empty()) text << " with momentum";
        if (event.scrollingDeltaX != 0 || event.scrollingDeltaY != 0) {
            text << " " << event.scrollingDeltaX << "," << event.scrollingDeltaY;
        }
        return text.str();
    }

    static constexpr QInputDevice::Capabilities capabilities = QInputDevice::Capability::Position |
                                                               QInputDevice::Capability::Scroll;
    // Made after the application and gone before it.
    const QPointingDevice describedTouchpad{
        "pad", 11, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic, capabilities, 1, 2};
    // Qt sees the same type and pointer in this device and the described touchpad, so the client's
    // answer alone tells them apart.
    const QPointingDevice describedMouse{
        "mouse", 12, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic, capabilities, 1, 3};
    const QPointingDevice qtTouchpad{
        "touchpad", 13, QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger, capabilities, 5, 2};
    const QPointingDevice qtMouse{
        "wheel", 14, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic, capabilities, 1, 3};
    // Stands before the reader, as `devices` does: the reader is built with both and must be gone
    // before them.
    ManualTimeSource clock;
    testing_support::FakeScrollDeviceClient devices;
    ScrollEventReader reader{clock, &devices};
    // In milliseconds, as Qt counts; the scroll events carry seconds, so the first event at 1000
    // reads as 1.0.
    ulong timestampMs = 1000;
    // Holds the endings alone, while `log` holds them together with the events read.
    std::vector<ScrollEvent> told;
    std::vector<std::string> log;
};

struct StreamCase {
    const char* name;
    std::vector<Input> inputs;
    // How long the clock runs on after the last event.
    int quietMs;
    // The whole log, endings included: a missing or an extra "ended" fails the case as a wrong
    // delta does.
    std::vector<std::string> events;
};

class ScrollEventReaderStreamTest : public ScrollEventReaderTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ScrollEventReaderStreamTest, ReadsTheStream) {
    for (const Input& input : GetParam().inputs) {
        feed(input);
    }
    // Lets the last gap run out or stop just short of it: 99 ms leaves the gesture open, 100 ms
    // ends it. A wheel step has no gesture, so even 1000 ms adds nothing to its log.
    clock.advance(Duration::milliseconds(GetParam().quietMs));
    EXPECT_EQ(log, GetParam().events);
}

// The X11 driver reports a touchpad's travel in eighths of a degree, eight per point; a wheel's notch
// is 120 of them.
INSTANTIATE_TEST_SUITE_P(
    Streams, ScrollEventReaderStreamTest,
    ::testing::Values(
        StreamCase{"OneWheelNotchIsFifteenPointsWithoutPhase",
                   {{.angle = {0, 120}, .device = Device::describedMouse},
                    {.afterMs = 30, .angle = {0, -240}, .device = Device::describedMouse},
                    {.afterMs = 30, .angle = {120, 0}, .device = Device::qtMouse},
                    {.afterMs = 30, .angle = {0, 15}, .device = Device::qtMouse}},
                   1000,
                   {"wheel 0,15", "wheel 0,-30", "wheel 15,0", "wheel 0,1.875"}},
        StreamCase{"ATouchpadGestureBeginsChangesAndEndsAfterTheGap",
                   {{.angle = {0, -40}}, {.afterMs = 10, .angle = {0, -80}}, {.afterMs = 99, .angle = {4, -24}}},
                   99,
                   {"began 0,-5", "changed 0,-10", "changed 0.5,-3"}},
        StreamCase{"TheGapEndsTheGesture",
                   {{.angle = {0, -40}}, {.afterMs = 10, .angle = {0, -80}}},
                   100,
                   {"began 0,-5", "changed 0,-10", "ended"}},
        StreamCase{"AQuietSpellStartsANewGesture",
                   {{.angle = {-16, 0}}, {.afterMs = 100, .angle = {-16, 0}}, {.afterMs = 20, .angle = {-8, 0}}},
                   500,
                   {"began -2,0", "ended", "began -2,0", "changed -1,0", "ended"}},
        StreamCase{"AnotherDeviceEndsTheGestureAtOnce",
                   {{.angle = {0, 40}}, {.afterMs = 10, .angle = {0, 120}, .device = Device::describedMouse}},
                   500,
                   {"began 0,5", "ended", "wheel 0,15"}},
        StreamCase{"QtsPixelDeltasAreTakenAsTheyAre",
                   {{.angle = {0, 120}, .pixel = {0, 7}, .device = Device::qtMouse},
                    {.afterMs = 16, .angle = {0, 120}, .pixel = {3, 9}, .device = Device::qtMouse}},
                   100,
                   {"began 0,7", "changed 3,9", "ended"}},
        StreamCase{
            "ADeviceQtCallsATouchpad", {{.angle = {0, 16}, .device = Device::qtTouchpad}}, 100, {"began 0,2", "ended"}},
        StreamCase{"TheDriversWordOutweighsPixelDeltas",
                   {{.angle = {0, 120}, .pixel = {0, 7}, .device = Device::describedMouse}},
                   100,
                   {"wheel 0,7"}}),
    testing_support::CaseName());

// The gesture logic turns deltas into the fingers' motion: d = s × delta, s = +1 when the delta was
// inverted from the device's motion, −1 otherwise; positive y is downwards.
struct DirectionCase {
    const char* name;
    Input input;
    // The driver's setting for the described touchpad. The cases with Qt's touchpad carry the
    // direction in `inverted` instead.
    bool natural;
};

class ScrollEventReaderDirectionTest : public ScrollEventReaderTest,
                                       public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ScrollEventReaderDirectionTest, FingersMovingDownReadAsDownwardsWhateverTheSetting) {
    // Set before the first event, because the reader asks about a device once at the start of a
    // stream.
    devices.devices[11].naturalScrolling = GetParam().natural;
    const ScrollEvent event = feed(GetParam().input);
    // Natural: an angle of 40 gives 5 points, marked inverted, so 1 × 5 = 5. Classic: −40 gives
    // −5, not inverted, so −1 × −5 = 5. Both mean fingers moving down.
    const double fingers = (event.isDirectionInvertedFromDevice ? 1 : -1) * event.scrollingDeltaY;
    EXPECT_GT(fingers, 0);
}

// With natural scrolling the driver sends the content's motion, which follows the fingers (down:
// positive); without it, the content moves against them (negative).
INSTANTIATE_TEST_SUITE_P(
    Settings, ScrollEventReaderDirectionTest,
    ::testing::Values(DirectionCase{"NaturalByTheDriver", {.angle = {0, 40}}, true},
                      DirectionCase{"ClassicByTheDriver", {.angle = {0, -40}}, false},
                      DirectionCase{
                          "NaturalByQt", {.pixel = {0, 5}, .device = Device::qtTouchpad, .inverted = true}, false},
                      DirectionCase{"ClassicByQt", {.pixel = {0, -5}, .device = Device::qtTouchpad}, false}),
    testing_support::CaseName());

TEST_F(ScrollEventReaderTest, CarriesTheWindowThePlaceAndTheTimeAndEndsTheGestureWhereItWas) {
    // The platform decides the screen's size, so the expected place is worked out from it. On a
    // screen 800 high at the origin, Qt's y of 50 becomes 750 counted from the bottom.
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const ScrollEvent first = feed({.angle = {0, 8}}, QPointF(100, 50));
    EXPECT_EQ(first.window, 0x5150u);
    EXPECT_EQ(first.location, (Point{100.0 - primary.x(), primary.y() + primary.height() - 50.0}));
    EXPECT_DOUBLE_EQ(first.timestamp, 1.0);
    EXPECT_TRUE(first.hasPreciseScrollingDeltas);

    const ScrollEvent last = feed({.afterMs = 20, .angle = {0, 8}}, QPointF(110, 60));
    clock.advance(ScrollEventReader::touchpadGestureGap);
    ASSERT_EQ(told.size(), 1u);
    // The ending takes its place from the last event, at (110, 60), not from where the gesture
    // began.
    EXPECT_EQ(told[0].location, last.location);
    EXPECT_EQ(told[0].window, last.window);
    // The last event came at 1020 ms and the gap adds 100, so the ending is stamped 1120 ms.
    EXPECT_DOUBLE_EQ(told[0].timestamp, 1.12);
    EXPECT_TRUE(told[0].hasPreciseScrollingDeltas);
}

TEST_F(ScrollEventReaderTest, AsksAboutADeviceOnceAStreamAndNeverWaitsOnAGoneReader) {
    feed({.angle = {0, 8}});
    feed({.afterMs = 10, .angle = {0, 8}});
    feed({.afterMs = 10, .angle = {0, 8}});
    // Three events 10 ms apart are one stream and cost one question; the gap then closes it, and
    // the next event asks again.
    EXPECT_EQ(devices.questions(), 1u);
    clock.advance(Duration::milliseconds(100));
    feed({.angle = {0, 8}});
    EXPECT_EQ(devices.questions(), 2u);

    // Without a device client the reader has Qt's event alone to go by.
    auto gone = std::make_unique<ScrollEventReader>(clock, nullptr);
    int endings = 0;
    gone->setOnGestureEnded([&](const ScrollEvent&) { ++endings; });
    QWheelEvent event({5, 5}, {5, 5}, {0, 4}, {0, 32}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(gone->read(event, 0).hasPreciseScrollingDeltas) << "pixel deltas without a device client";
    // Destroyed in the middle of a gesture, with its gap still running: the second that follows
    // would bring the ending if the wait outlived the reader.
    gone.reset();
    clock.advance(Duration::seconds(1));
    EXPECT_EQ(endings, 0);
    // The fixture's own reader also had a gesture open, which ended within that second, so no wait
    // of either reader may remain.
    EXPECT_EQ(clock.pendingSleeperCount(), 0u);
}

}  // namespace
}  // namespace nimbrel
