/*
 * Sorts scroll events into trackpad gestures, their momentum and plain wheel turns, and drives the
 * pager through callbacks. A gesture is judged eligible at its beginning, gathers deltas until its
 * axis is clear, then either pages or passes to its end. The session variant carries this state
 * between events; the velocity and last timestamp belong to the same gesture and are reset with
 * it. Wheel turns leave the session alone and are limited by a cool-down instead.
 */
#include "app/expanded/ScrollPagerBridge.h"

#include <algorithm>
#include <cmath>

#include "app/expanded/PagerMath.h"
#include "core/time/TimeSource.h"

namespace nimbrel {
namespace {

// The least horizontal wheel delta that steps, and how much it must exceed the vertical one.
constexpr double wheelStepDelta = 2;
constexpr double wheelAxisRatio = 1.2;
// No wheel step follows another sooner than this.
constexpr Duration wheelCooldown = Duration::milliseconds(280);

}  // namespace

void ScrollPagerBridge::stop() {
    started_ = false;
    session_ = Idle{};
}

ScrollDisposition ScrollPagerBridge::handle(const ScrollEvent& event) {
    if (!started_) return ScrollDisposition::passed;
    // Momentum is recognised by its own phase standing alone; an event with a gesture phase is
    // handled as a gesture even if it carries both, and one with neither is a wheel turn.
    if (event.phase.empty() && !event.momentumPhase.empty()) return handleMomentum(event);
    if (!event.phase.empty()) return handleGesture(event);
    return handleWheel(event);
}

bool ScrollPagerBridge::eligible(const ScrollEvent& event) const {
    if (window_ == 0 || event.window != window_) return false;
    return callbacks_.isEligible(event.location);
}

ScrollDisposition ScrollPagerBridge::handleMomentum(const ScrollEvent& event) {
    // Momentum is swallowed only after a swipe that paged; after any other gesture it has to reach
    // the content that was scrolling.
    if (!std::holds_alternative<MomentumSwallow>(session_)) return ScrollDisposition::passed;
    if (event.momentumPhase == ScrollPhase::ended || event.momentumPhase == ScrollPhase::cancelled) {
        session_ = Idle{};
    }
    return ScrollDisposition::consumed;
}

ScrollDisposition ScrollPagerBridge::handleGesture(const ScrollEvent& event) {
    const ScrollPhaseSet phase = event.phase;
    if (phase.contains(ScrollPhase::began) || phase.contains(ScrollPhase::mayBegin)) {
        // Eligibility is asked only here, so a swipe keeps paging when the pointer leaves the
        // area. A new gesture also replaces a MomentumSwallow whose momentum never came or never
        // ended.
        session_ = eligible(event) ? Session(Deciding{}) : Session(Passthrough{});
        velocityEMA_ = 0;
        // Undecided events do not move this timestamp, so the first velocity sample spans the
        // whole time since the beginning.
        lastEventTimestamp_ = event.timestamp;
        return ScrollDisposition::passed;
    }
    if (phase.contains(ScrollPhase::changed)) return handleChanged(event);
    const bool cancelled = phase.contains(ScrollPhase::cancelled);
    if (cancelled || phase.contains(ScrollPhase::ended)) {
        // beginSession has not run for such a gesture, so the pager has nothing to end or cancel.
        if (!std::holds_alternative<Horizontal>(session_)) {
            session_ = Idle{};
            return ScrollDisposition::passed;
        }
        // Set before the callbacks, so one that reads session() already finds the paging over.
        session_ = MomentumSwallow{};
        if (cancelled) {
            velocityEMA_ = 0;
            callbacks_.cancelSession();
        } else {
            callbacks_.endSession(velocityEMA_);
        }
        return ScrollDisposition::consumed;
    }
    return ScrollDisposition::passed;
}

ScrollDisposition ScrollPagerBridge::handleChanged(const ScrollEvent& event) {
    if (std::holds_alternative<Horizontal>(session_)) return consumeHorizontal(event);
    const auto* deciding = std::get_if<Deciding>(&session_);
    if (!deciding) return ScrollDisposition::passed;
    // Deltas of (3, 1) and then (4, 1) are undecided at first, then sum to (7, 2) and page with a
    // translation of 7: the movement spent on deciding is not lost.
    const double x = deciding->accumulatedX + event.scrollingDeltaX;
    const double y = deciding->accumulatedY + event.scrollingDeltaY;
    switch (PagerMath::axisDecision(x, y)) {
    case PagerMath::AxisDecision::undecided:
        session_ = Deciding{x, y};
        return ScrollDisposition::passed;
    case PagerMath::AxisDecision::vertical:
        session_ = Passthrough{};
        return ScrollDisposition::passed;
    case PagerMath::AxisDecision::horizontal:
        break;
    }
    session_ = Horizontal{x};
    // The pager has to be taken over before the first translation reaches it.
    callbacks_.beginSession();
    // The first sample is the swipe's mean velocity from its beginning until it turned horizontal.
    sampleVelocity(x, event.timestamp);
    callbacks_.applyTranslation(x);
    return ScrollDisposition::consumed;
}

ScrollDisposition ScrollPagerBridge::consumeHorizontal(const ScrollEvent& event) {
    auto* horizontal = std::get_if<Horizontal>(&session_);
    if (!horizontal) return ScrollDisposition::passed;
    horizontal->totalX += event.scrollingDeltaX;
    const double total = horizontal->totalX;
    sampleVelocity(event.scrollingDeltaX, event.timestamp);
    callbacks_.applyTranslation(total);
    return ScrollDisposition::consumed;
}

// A delta of -12 in 0.05 s on a page 400 wide gives 0.6 pages per second towards later pages. The
// floor of 1 keeps a page width of 0 from dividing by zero.
void ScrollPagerBridge::sampleVelocity(double deltaX, double timestamp) {
    const double elapsed = timestamp - lastEventTimestamp_;
    lastEventTimestamp_ = timestamp;
    // Events sharing a timestamp give no sample, which would need a division by zero; their deltas
    // still count in the translation.
    if (!(elapsed > 0)) return;
    // Positive deltas move the page back: the velocity has the sign of the position's motion.
    const double sample = -deltaX / elapsed / std::max(1.0, callbacks_.pageWidth());
    velocityEMA_ = PagerMath::filteredVelocity(velocityEMA_, sample);
}

ScrollDisposition ScrollPagerBridge::handleWheel(const ScrollEvent& event) {
    const double dx = event.scrollingDeltaX;
    const double dy = event.scrollingDeltaY;
    // With dx 3 a dy of 2 steps (3 > 2.4) and a dy of 3 passes (3 < 3.6). Eligibility comes last,
    // so the callback is asked only about clearly horizontal turns.
    if (!(std::abs(dx) > wheelStepDelta && std::abs(dx) > wheelAxisRatio * std::abs(dy)) || !eligible(event)) {
        return ScrollDisposition::passed;
    }
    const MonotonicInstant now = clock_.now();
    // Turns during the cool-down are consumed without a step and do not extend it, so a steady
    // spin goes on paging at intervals.
    if (now >= wheelCooldownUntil_) {
        wheelCooldownUntil_ = now + wheelCooldown;
        // A negative delta leads to a later page, the same direction as in a swipe.
        callbacks_.step(dx < 0 ? 1 : -1);
    }
    return ScrollDisposition::consumed;
}

}  // namespace nimbrel
