#pragma once

#include <optional>

#include "core/events/Uuid.h"

namespace nimbrel {

// The island's display mode. A peek carries the id of the event it shows; two peeks are equal only
// with equal ids.
class HUDMode {
public:
    enum class Kind { hidden, compact, peek, expanded, pinned };

    static constexpr HUDMode hidden() { return HUDMode(Kind::hidden); }
    static constexpr HUDMode compact() { return HUDMode(Kind::compact); }
    static constexpr HUDMode peek(Uuid eventID) { return HUDMode(eventID); }
    static constexpr HUDMode expanded() { return HUDMode(Kind::expanded); }
    static constexpr HUDMode pinned() { return HUDMode(Kind::pinned); }

    constexpr Kind kind() const { return kind_; }
    // The presented event's id while peeking, nothing in every other mode.
    constexpr std::optional<Uuid> peekEventID() const {
        return kind_ == Kind::peek ? std::optional<Uuid>(peekEventID_) : std::nullopt;
    }
    // Expanded or pinned: the panel is open.
    constexpr bool isOpen() const { return kind_ == Kind::expanded || kind_ == Kind::pinned; }

    constexpr bool operator==(const HUDMode&) const = default;

private:
    constexpr explicit HUDMode(Kind kind) : kind_(kind) {}
    constexpr explicit HUDMode(Uuid eventID) : kind_(Kind::peek), peekEventID_(eventID) {}

    Kind kind_;
    Uuid peekEventID_{};  // all zero unless peeking, so that defaulted equality holds
};

}  // namespace nimbrel
