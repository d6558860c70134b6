#pragma once

namespace nimbrel {

// What one wing beside the camera housing shows while the island is collapsed and nothing peeks.
struct IdleWingContent {
    enum class Case {
        none,
        artwork,
        playingBars,
        calendarDate,
        calendarGlyph,
        timerGlyph,
        timerText,  // the countdown's remaining time, with a video-call badge when `meetingBadge`
        meetingGlyph,
        meetingStatus,
    };

    Case kind = Case::none;
    bool meetingBadge = false;  // only meaningful for timerText

    static constexpr IdleWingContent of(Case kind) { return {kind, false}; }
    static constexpr IdleWingContent timerText(bool meetingBadge) { return {Case::timerText, meetingBadge}; }

    constexpr bool operator==(const IdleWingContent& other) const {
        return kind == other.kind && (kind != Case::timerText || meetingBadge == other.meetingBadge);
    }
};

}  // namespace nimbrel
