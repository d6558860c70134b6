#pragma once

#include <functional>

#include "core/concurrency/Subscription.h"
#include "core/display/Rect.h"

namespace nimbrel {

enum class PointerButton { left, middle, right, other };

// One thing the pointer did anywhere on screen, with where it was just afterwards.
struct PointerActivity {
    enum class Kind { moved, buttonPressed };

    Kind kind = Kind::moved;
    // For a press only.
    PointerButton button = PointerButton::left;
    // Global screen coordinates, points, y up.
    Point location;
    // For a press only: it came on one of this program's own windows (its tray icon or a menu, a settings
    // window, the island's panels), not on another program's window or the desktop.
    bool onOwnWindow = false;

    bool operator==(const PointerActivity&) const = default;
};

// The pointer everywhere on screen, whichever window it is over. Use on the main thread.
class PointerClient {
public:
    virtual ~PointerClient() = default;

    // Where the pointer is now, in global screen coordinates (points, y up).
    virtual Point location() const = 0;
    // Tells `observer`, on the main thread, of every move (drags included) and every button press
    // while the subscription lives. Wheel turns are not presses.
    [[nodiscard]] virtual Subscription observe(std::function<void(const PointerActivity&)> observer) = 0;

protected:
    PointerClient() = default;
    PointerClient(const PointerClient&) = default;
    PointerClient& operator=(const PointerClient&) = default;
};

}  // namespace nimbrel
