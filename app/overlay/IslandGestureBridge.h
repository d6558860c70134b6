#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "app/overlay/IslandGestureRecognizer.h"
#include "core/display/Rect.h"
#include "core/settings/GestureSettings.h"
#include "platform/input/ScrollEvent.h"

namespace nimbrel {

// Follows two-finger swipes over the island (scroll events with a gesture phase) through a small
// session machine: a swipe that is not meant for the island passes on untouched, all of it; one that
// the island takes over is swallowed, its momentum included, and reports one outcome when the fingers
// lift. Events without any phase (a classic wheel) always pass. It acts only between start() and
// stop(), on events of its own window.
//
// Over an open island two consumers see each scroll event, this bridge first and then the pager's:
// an event this bridge swallows (handle() returns false) goes no further. Main thread only.
class IslandGestureBridge {
public:
    // The island's side of the bridge, each read anew at every call. The defaults take nothing.
    struct Callbacks {
        // Whether a swipe starting at this point (global, y up) belongs to the island.
        std::function<bool(Point)> isEligible = [](Point) { return false; };
        std::function<IslandGestureSurface()> surface = [] { return IslandGestureSurface::none; };
        std::function<GestureSettings()> settings = [] { return GestureSettings(); };
        std::function<bool()> mediaIsVisible = [] { return false; };
        std::function<void(IslandGestureOutcome)> perform = [](IslandGestureOutcome) {};
    };

    // A swipe on the island is being watched: its offset so far.
    struct Tracking {
        Point offset;
        bool operator==(const Tracking&) const = default;
    };
    // The swipe has been taken over along an axis.
    struct Armed {
        IslandGestureRecognizer::Axis axis = IslandGestureRecognizer::Axis::vertical;
        Point offset;
        bool operator==(const Armed&) const = default;
    };
    // No swipe.
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    // The swipe is not the island's; its events pass.
    struct Passthrough {
        bool operator==(const Passthrough&) const = default;
    };
    // The island's swipe has ended; its remaining events, momentum included, are swallowed.
    struct Consumed {
        bool operator==(const Consumed&) const = default;
    };
    using Session = std::variant<Tracking, Armed, Idle, Passthrough, Consumed>;

    IslandGestureBridge() = default;
    IslandGestureBridge(const IslandGestureBridge&) = delete;
    IslandGestureBridge& operator=(const IslandGestureBridge&) = delete;

    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // The island's window, as ScrollEvent identifies windows; 0 while the island is in none.
    void setWindow(std::uintptr_t window) { window_ = window; }
    std::uintptr_t window() const { return window_; }

    void start() { started_ = true; }
    // Stops taking events and forgets the swipe under way.
    void stop();
    bool isStarted() const { return started_; }

    // One step of the session machine; true when the event passes on, false when it is swallowed.
    bool handle(const ScrollEvent& event);

    const Session& session() const { return session_; }

private:
    bool eligible(const ScrollEvent& event) const;
    bool handleMomentum(const ScrollEvent& event);
    bool handleChange(const ScrollEvent& event);
    bool handleEnd();
    IslandGestureRecognizer::Context context() const;

    Callbacks callbacks_;
    std::uintptr_t window_ = 0;
    bool started_ = false;
    Session session_ = Idle{};
};

}  // namespace nimbrel
