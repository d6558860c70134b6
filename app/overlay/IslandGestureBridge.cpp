#include "app/overlay/IslandGestureBridge.h"

namespace nimbrel {

namespace {

using IslandGestureRecognizer::Arming;
using IslandGestureRecognizer::Axis;

constexpr bool pass = true;
constexpr bool swallow = false;

Point plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

}  // namespace

void IslandGestureBridge::stop() {
    started_ = false;
    session_ = Idle{};
}

bool IslandGestureBridge::handle(const ScrollEvent& event) {
    if (!started_) {
        return pass;
    }
    if (event.phase.empty()) {
        return handleMomentum(event);
    }
    if (event.phase.contains(ScrollPhase::began) || event.phase.contains(ScrollPhase::mayBegin)) {
        session_ = eligible(event) ? Session(Tracking{}) : Session(Passthrough{});
        return pass;
    }
    if (event.phase.contains(ScrollPhase::changed)) {
        return handleChange(event);
    }
    if (event.phase.contains(ScrollPhase::cancelled)) {
        const bool wasTakenOver = std::holds_alternative<Armed>(session_) || std::holds_alternative<Consumed>(session_);
        session_ = Idle{};
        return wasTakenOver ? swallow : pass;
    }
    if (event.phase.contains(ScrollPhase::ended)) {
        return handleEnd();
    }
    return pass;
}

bool IslandGestureBridge::eligible(const ScrollEvent& event) const {
    return window_ != 0 && event.window == window_ && callbacks_.isEligible(event.location);
}

bool IslandGestureBridge::handleMomentum(const ScrollEvent& event) {
    if (event.momentumPhase.empty() || !std::holds_alternative<Consumed>(session_)) {
        return pass;
    }
    if (event.momentumPhase.contains(ScrollPhase::ended) || event.momentumPhase.contains(ScrollPhase::cancelled)) {
        session_ = Idle{};
    }
    return swallow;
}

bool IslandGestureBridge::handleChange(const ScrollEvent& event) {
    const Point delta = IslandGestureRecognizer::normalisedDelta(event);
    if (auto* armed = std::get_if<Armed>(&session_)) {
        armed->offset = plus(armed->offset, delta);
        return swallow;
    }
    if (std::holds_alternative<Consumed>(session_)) {
        return swallow;
    }
    const auto* tracking = std::get_if<Tracking>(&session_);
    if (tracking == nullptr) {
        return pass;
    }
    const IslandGestureRecognizer::Context now = context();
    if (now.surface == IslandGestureSurface::none) {
        session_ = Passthrough{};
        return pass;
    }
    const Point offset = plus(tracking->offset, delta);
    switch (IslandGestureRecognizer::arming(offset, now)) {
    case Arming::keepTracking:
        session_ = Tracking{offset};
        return pass;
    case Arming::armHorizontal:
        session_ = Armed{Axis::horizontal, offset};
        return swallow;
    case Arming::armVertical:
        session_ = Armed{Axis::vertical, offset};
        return swallow;
    case Arming::giveUp:
        break;
    }
    session_ = Passthrough{};
    return pass;
}

bool IslandGestureBridge::handleEnd() {
    if (std::holds_alternative<Consumed>(session_)) {
        return swallow;
    }
    const auto* armed = std::get_if<Armed>(&session_);
    if (armed == nullptr) {
        session_ = Idle{};
        return pass;
    }
    const Point projected = armed->axis == Axis::horizontal ? Point{armed->offset.x, 0} : Point{0, armed->offset.y};
    session_ = Consumed{};
    if (const auto outcome = IslandGestureRecognizer::outcome(projected, context())) {
        callbacks_.perform(*outcome);
    }
    return swallow;
}

IslandGestureRecognizer::Context IslandGestureBridge::context() const {
    return {.surface = callbacks_.surface(),
            .settings = callbacks_.settings(),
            .mediaIsVisible = callbacks_.mediaIsVisible()};
}

}  // namespace nimbrel
