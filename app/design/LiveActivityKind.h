#pragma once

#include <array>
#include <string_view>

namespace nimbrel {

// The chips of the expanded island's live-activity strip, in their fixed order.
enum class LiveActivityKind { meeting, timer, media, shelf };

inline constexpr std::array<LiveActivityKind, 4> allLiveActivityKinds{
    LiveActivityKind::meeting, LiveActivityKind::timer, LiveActivityKind::media, LiveActivityKind::shelf};

constexpr std::string_view rawValue(LiveActivityKind kind) {
    constexpr std::array<std::string_view, 4> names{"meeting", "timer", "media", "shelf"};
    return names[static_cast<std::size_t>(kind)];
}

}  // namespace nimbrel
