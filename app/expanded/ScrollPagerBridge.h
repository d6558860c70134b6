#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "core/display/Rect.h"
#include "core/time/MonotonicInstant.h"
#include "platform/input/ScrollEvent.h"

namespace nimbrel {

class TimeSource;

// What becomes of a scroll event offered to one of its consumers: it goes on to the next consumer and
// to the window, or it is used up here.
enum class ScrollDisposition { passed, consumed };

// Turns scroll events over the expanded island into pager input: a two-finger horizontal swipe drags the
// pager and releases it with a velocity, a horizontal step of a wheel without phases moves one page (at
// most one step per 0.28 s), and the momentum after a swipe it used is swallowed. Events it uses are
// consumed so that the page content does not scroll as well; every other event passes unchanged. It
// acts only between start() and stop(), on events of its own window. Main thread only.
class ScrollPagerBridge {
public:
    // The pager's side of the bridge. The defaults accept no point and do nothing.
    struct Callbacks {
        // Whether a point (global, y up) may page: on the island, not over an inner horizontal scroller.
        std::function<bool(Point)> isEligible = [](Point) { return false; };
        std::function<double()> pageWidth = [] { return 1.0; };
        // A swipe takes over the pager.
        std::function<void()> beginSession = [] {};
        // The swipe's total horizontal scroll delta since it began.
        std::function<void(double)> applyTranslation = [](double) {};
        // The swipe ended, with its filtered velocity in pages per second, positive towards later pages.
        std::function<void(double)> endSession = [](double) {};
        std::function<void()> cancelSession = [] {};
        // One page forwards (+1) or backwards (-1).
        std::function<void(int)> step = [](int) {};
    };

    // The state of the current trackpad gesture.
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    // An eligible gesture has begun: the sums of its deltas so far.
    struct Deciding {
        double accumulatedX = 0;
        double accumulatedY = 0;
        bool operator==(const Deciding&) const = default;
    };
    // The gesture pages: the sum of its horizontal deltas.
    struct Horizontal {
        double totalX = 0;
        bool operator==(const Horizontal&) const = default;
    };
    // The gesture belongs to someone else; its events pass.
    struct Passthrough {
        bool operator==(const Passthrough&) const = default;
    };
    // A paging gesture has ended; its momentum events are swallowed.
    struct MomentumSwallow {
        bool operator==(const MomentumSwallow&) const = default;
    };
    using Session = std::variant<Idle, Deciding, Horizontal, Passthrough, MomentumSwallow>;

    // `clock` is the continuous clock the wheel's cool-down is measured on.
    explicit ScrollPagerBridge(const TimeSource& clock) : clock_(clock) {}
    ScrollPagerBridge(const ScrollPagerBridge&) = delete;
    ScrollPagerBridge& operator=(const ScrollPagerBridge&) = delete;

    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // The window holding the pager, as ScrollEvent identifies windows; 0 while it is in none.
    void setWindow(std::uintptr_t window) { window_ = window; }
    std::uintptr_t window() const { return window_; }

    // Starts taking events. Stopping ends the gesture under way (the session is idle again).
    void start() { started_ = true; }
    void stop();
    bool isStarted() const { return started_; }

    // One scroll event; a stopped bridge passes every event and changes nothing.
    ScrollDisposition handle(const ScrollEvent& event);

    const Session& session() const { return session_; }
    double velocity() const { return velocityEMA_; }

private:
    // The event is in the bridge's window, over a point that may page.
    bool eligible(const ScrollEvent& event) const;
    ScrollDisposition handleMomentum(const ScrollEvent& event);
    ScrollDisposition handleGesture(const ScrollEvent& event);
    ScrollDisposition handleChanged(const ScrollEvent& event);
    ScrollDisposition handleWheel(const ScrollEvent& event);
    // One paging event while the session is horizontal: adds its delta and feeds the velocity.
    ScrollDisposition consumeHorizontal(const ScrollEvent& event);
    // Feeds the velocity with a sample of `deltaX` since the last event that fed it.
    void sampleVelocity(double deltaX, double timestamp);

    const TimeSource& clock_;
    Callbacks callbacks_;
    std::uintptr_t window_ = 0;
    bool started_ = false;
    Session session_;
    double velocityEMA_ = 0;
    double lastEventTimestamp_ = 0;
    MonotonicInstant wheelCooldownUntil_;
};

}  // namespace nimbrel
