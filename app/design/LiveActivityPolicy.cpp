/*
 * Maps plain facts about media, meeting, timer and shelf to what the island shows: a list of chips
 * when expanded, one item per side when idle. The functions keep no state and depend on their
 * arguments alone. leadingWing and trailingWing are separate calls that switch on the same
 * idleContent, so both need the same inputs for the sides to match. For the last-event and duo
 * choices the two sides rank the facts in opposite order, which lets two facts show at once.
 */
#include "app/design/LiveActivityPolicy.h"

namespace nimbrel::LiveActivityPolicy {
namespace {

using Wing = IdleWingContent::Case;

// The leading wing of the last-event and duo choices.
IdleWingContent eventLeading(const IdleWingInputs& in) {
    // Media wins, then meeting, then timer, the reverse of eventTrailing: media with a running
    // timer gives the artwork here and the timer text there.
    if (in.hasMedia) return IdleWingContent::of(Wing::artwork);
    if (in.hasImminentMeeting) return IdleWingContent::of(Wing::meetingGlyph);
    if (in.timerIsRunning) return IdleWingContent::of(Wing::timerGlyph);
    return IdleWingContent::of(Wing::calendarDate);
}

// The trailing wing of the last-event and duo choices; they differ only in what media alone shows.
IdleWingContent eventTrailing(const IdleWingInputs& in, Wing mediaOnly) {
    // The badge marks the meeting only while the artwork holds the leading wing.
    if (in.timerIsRunning) return IdleWingContent::timerText(in.hasMedia && in.hasImminentMeeting);
    if (in.hasImminentMeeting) return IdleWingContent::of(Wing::meetingStatus);
    if (in.hasMedia) return IdleWingContent::of(mediaOnly);
    return IdleWingContent::of(Wing::calendarGlyph);
}

}  // namespace

std::vector<LiveActivityKind> orderedKinds(const LiveActivityInputs& inputs) {
    std::vector<LiveActivityKind> kinds;
    // The order of these checks is the order of the chips, and an empty list means that none
    // applies.
    if (inputs.hasImminentMeeting) kinds.push_back(LiveActivityKind::meeting);
    if (inputs.timerIsActive) kinds.push_back(LiveActivityKind::timer);
    if (inputs.hasMedia) kinds.push_back(LiveActivityKind::media);
    if (inputs.shelfItemCount > 0) kinds.push_back(LiveActivityKind::shelf);
    return kinds;
}

IdleWingContent leadingWing(const IdleWingInputs& in) {
    switch (in.idleContent) {
    case IdleContent::nothing:
        return IdleWingContent::of(Wing::none);
    case IdleContent::lastEvent:
    case IdleContent::duo:
        return eventLeading(in);
    case IdleContent::timer:
        return IdleWingContent::of(in.timerIsRunning ? Wing::timerGlyph : Wing::none);
    case IdleContent::nowPlaying:
        return IdleWingContent::of(in.hasMedia ? Wing::artwork : Wing::none);
    case IdleContent::calendar:
        return IdleWingContent::of(Wing::calendarDate);
    case IdleContent::adaptivePlayback:
        return IdleWingContent::of(in.hasMedia ? Wing::artwork : Wing::calendarDate);
    }
    // The switch has no default, so a compiler can warn when a new choice is not handled; a value
    // outside the enumerators leaves the wing empty.
    return IdleWingContent::of(Wing::none);
}

IdleWingContent trailingWing(const IdleWingInputs& in) {
    switch (in.idleContent) {
    case IdleContent::nothing:
        return IdleWingContent::of(Wing::none);
    case IdleContent::lastEvent:
        return eventTrailing(in, Wing::playingBars);
    case IdleContent::duo:
        return eventTrailing(in, Wing::calendarDate);
    case IdleContent::timer:
        return in.timerIsRunning ? IdleWingContent::timerText(false) : IdleWingContent::of(Wing::none);
    case IdleContent::nowPlaying:
        return IdleWingContent::of(in.hasMedia ? Wing::playingBars : Wing::none);
    case IdleContent::calendar:
        return IdleWingContent::of(in.hasImminentMeeting ? Wing::meetingStatus : Wing::calendarGlyph);
    case IdleContent::adaptivePlayback:
        // The date appears on one side at most: without media it leads and the glyph trails, while
        // with paused media the artwork leads and the date trails.
        if (!in.hasMedia) return IdleWingContent::of(Wing::calendarGlyph);
        return IdleWingContent::of(in.mediaIsPlaying ? Wing::playingBars : Wing::calendarDate);
    }
    return IdleWingContent::of(Wing::none);
}

}  // namespace nimbrel::LiveActivityPolicy
