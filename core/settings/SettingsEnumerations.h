#pragma once

#include <array>
#include <string_view>

#include "core/settings/CaseNames.h"

// The settings enumerations without behaviour of their own, each stored as the text of its case.
namespace nimbrel {

// What the compact island shows while nothing peeks.
enum class IdleContent { nothing, lastEvent, timer, nowPlaying, calendar, duo, adaptivePlayback };

template <>
struct CaseNames<IdleContent> {
    static constexpr std::array<std::string_view, 7> names{"nothing",  "lastEvent", "timer",           "nowPlaying",
                                                           "calendar", "duo",       "adaptivePlayback"};
};

// Accent colour of the island's controls.
enum class AccentChoice { system, teal, amber, graphite };

template <>
struct CaseNames<AccentChoice> {
    static constexpr std::array<std::string_view, 4> names{"system", "teal", "amber", "graphite"};
};

// Amount of animation: none, short fades, full motion.
enum class AnimationIntensity { off, reduced, standard };

template <>
struct CaseNames<AnimationIntensity> {
    static constexpr std::array<std::string_view, 3> names{"off", "reduced", "standard"};
};

// Size of the lock-screen widget, independent of the island's size factor.
enum class LockScreenWidgetSize { compact, comfortable };

template <>
struct CaseNames<LockScreenWidgetSize> {
    static constexpr std::array<std::string_view, 2> names{"compact", "comfortable"};
};

// Colour of the level bar in the sound glance.
enum class HUDBarStyle { white, accent };

template <>
struct CaseNames<HUDBarStyle> {
    static constexpr std::array<std::string_view, 2> names{"white", "accent"};
};

// How headphones are pictured: model artwork or plain symbols.
enum class HeadphoneArtworkStyle { models, symbols };

template <>
struct CaseNames<HeadphoneArtworkStyle> {
    static constexpr std::array<std::string_view, 2> names{"models", "symbols"};
};

}  // namespace nimbrel
